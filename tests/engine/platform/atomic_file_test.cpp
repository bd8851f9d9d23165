#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/scratch.h"

using engine::AtomicFile;
using engine::FileKind;
using engine::ReadOutcome;

class AtomicFileTest : public scratch::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    std::filesystem::create_directories(dir);
    file = dir / "prefs.json";
  }
  void TearDown() override {
    AtomicFile::failNextWriteAt(AtomicFile::Step::None);
    DataDirTest::TearDown();
  }
  std::filesystem::path file;
};

TEST_F(AtomicFileTest, WriteReplacesWholeContentAndLeavesNoTemporary) {
  ASSERT_TRUE(AtomicFile::write(file, "first version, rather long\n"));
  ASSERT_TRUE(AtomicFile::write(file, "second"));
  auto read = AtomicFile::read(file, FileKind::Save);
  EXPECT_EQ(read.outcome, ReadOutcome::Ok);
  EXPECT_EQ(read.data, "second");
  EXPECT_EQ(listDir(), std::vector<std::string>{"prefs.json"});
}

TEST_F(AtomicFileTest, FailureAtAnyStepKeepsOldContent) {
  for (auto step : {AtomicFile::Step::Create, AtomicFile::Step::Write, AtomicFile::Step::Sync, AtomicFile::Step::Rename}) {
    ASSERT_TRUE(AtomicFile::write(file, "old"));
    AtomicFile::failNextWriteAt(step);
    engine::FileStatus st = AtomicFile::write(file, "new content that never lands");
    EXPECT_FALSE(st) << static_cast<int>(step);
    EXPECT_FALSE(st.error.empty());
    EXPECT_EQ(scratch::slurp(file), "old") << static_cast<int>(step);
    EXPECT_EQ(listDir(), std::vector<std::string>{"prefs.json"}) << "temporary left behind at step " << static_cast<int>(step);
    // The hook fires once: the next write goes through.
    EXPECT_TRUE(AtomicFile::write(file, "next"));
    EXPECT_EQ(scratch::slurp(file), "next");
  }
}

TEST_F(AtomicFileTest, RealFailuresAreReportedNotThrown) {
  // The directory does not exist.
  engine::FileStatus st = AtomicFile::write(dir / "missing" / "x.json", "data");
  EXPECT_FALSE(st);
  EXPECT_NE(st.error.find("missing"), std::string::npos);
  // A non-empty directory is in the way of the rename.
  std::filesystem::create_directories(dir / "blocked" / "inside");
  EXPECT_FALSE(AtomicFile::write(dir / "blocked", "data"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked" / "inside"));
  EXPECT_EQ(listDir(), (std::vector<std::string>{"blocked"}));
}

TEST_F(AtomicFileTest, ReadTellsMissingFromFailed) {
  EXPECT_EQ(AtomicFile::read(dir / "none", FileKind::Save).outcome, ReadOutcome::Missing);
  std::filesystem::create_directories(dir / "adir");
  auto read = AtomicFile::read(dir / "adir", FileKind::Save);
  EXPECT_EQ(read.outcome, ReadOutcome::Failed);
  EXPECT_FALSE(read.error.empty());
}

TEST_F(AtomicFileTest, MoveAsideNeverReplacesAnEarlierAsideFile) {
  const std::time_t t = 1797973560;  // 2026-12-22 21:06:00 UTC
  EXPECT_EQ(AtomicFile::utcStamp(t), "20261222T210600Z");
  std::filesystem::path first, second;
  scratch::spit(file, "damaged 1");
  ASSERT_TRUE(AtomicFile::moveAside(file, t, first));
  scratch::spit(file, "damaged 2");
  ASSERT_TRUE(AtomicFile::moveAside(file, t, second));  // same second
  EXPECT_EQ(first, dir / "prefs.json.corrupt-20261222T210600Z");
  EXPECT_EQ(second, dir / "prefs.json.corrupt-20261222T210600Z-1");
  EXPECT_EQ(scratch::slurp(first), "damaged 1");
  EXPECT_EQ(scratch::slurp(second), "damaged 2");
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::path none;
  EXPECT_FALSE(AtomicFile::moveAside(file, t, none));  // nothing to move
}

TEST_F(AtomicFileTest, StaleTemporariesOfTheFileAreRemovedOthersKept) {
  for (const char* name : {".prefs.json.tmp-a1B2c3", ".prefs.json.tmp-zzzzzz", ".prefs.json.tmp-long-name",
                           ".other.json.tmp-a1B2c3", "prefs.json"})
    scratch::spit(dir / name, "x");
  AtomicFile::removeStaleTemporaries(file);
  EXPECT_EQ(listDir(), (std::vector<std::string>{".other.json.tmp-a1B2c3", ".prefs.json.tmp-long-name", "prefs.json"}));
}

TEST_F(AtomicFileTest, AppendAddsToTheEnd) {
  ASSERT_TRUE(AtomicFile::append(file, "a\n"));
  ASSERT_TRUE(AtomicFile::append(file, "b\n"));
  EXPECT_EQ(scratch::slurp(file), "a\nb\n");
  EXPECT_FALSE(AtomicFile::append(dir / "missing" / "log", "c\n"));
}
