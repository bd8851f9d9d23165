/*
 * Checks that a file written through AtomicFile holds either its old content or the whole new one,
 * whichever step fails. Listing the directory after a write shows whether a temporary was left
 * behind. Further tests cover reading, moving damaged files aside, clearing stale temporaries and
 * appending. Failures are forced with a one-shot hook that is armed just before the write it
 * should break.
 */
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/scratch.h"

using engine::AtomicFile;
using engine::FileKind;
using engine::ReadOutcome;

class AtomicFileTest : public scratch::DataDirTest {
 protected:
  // The base class goes first because m_Dir is used right after it. The directory must exist,
  // since a write does not create a missing parent.
  void SetUp() override {
    DataDirTest::SetUp();
    std::filesystem::create_directories(m_Dir);
    m_File = m_Dir / "prefs.json";
  }
  // The armed step is static state. Clearing it keeps a test that stops between arming and writing
  // from breaking a write in the next test.
  void TearDown() override {
    AtomicFile::failNextWriteAt(AtomicFile::Step::None);
    DataDirTest::TearDown();
  }
  std::filesystem::path m_File;
};

TEST_F(AtomicFileTest, WriteReplacesWholeContentAndLeavesNoTemporary) {
  ASSERT_TRUE(AtomicFile::write(m_File, "first version, rather long\n"));
  // Shorter than the first text, so overwriting in place without truncating would leave a visible
  // tail.
  ASSERT_TRUE(AtomicFile::write(m_File, "second"));
  auto read = AtomicFile::read(m_File, FileKind::Save);
  EXPECT_EQ(read.outcome, ReadOutcome::Ok);
  EXPECT_EQ(read.data, "second");
  EXPECT_EQ(listDir(), std::vector<std::string>{"prefs.json"});
}

TEST_F(AtomicFileTest, FailureAtAnyStepKeepsOldContent) {
  for (auto step : {AtomicFile::Step::Create, AtomicFile::Step::Write, AtomicFile::Step::Sync,
                    AtomicFile::Step::Rename}) {
    // Each round has to start from "old" again, because the round before it ended with "next".
    ASSERT_TRUE(AtomicFile::write(m_File, "old"));
    AtomicFile::failNextWriteAt(step);
    engine::FileStatus st = AtomicFile::write(m_File, "new content that never lands");
    EXPECT_FALSE(st) << static_cast<int>(step);
    EXPECT_FALSE(st.error.empty());
    EXPECT_EQ(scratch::slurp(m_File), "old") << static_cast<int>(step);
    EXPECT_EQ(listDir(), std::vector<std::string>{"prefs.json"})
        << "temporary left behind at step " << static_cast<int>(step);
    // The hook fires once: the next write goes through.
    EXPECT_TRUE(AtomicFile::write(m_File, "next"));
    EXPECT_EQ(scratch::slurp(m_File), "next");
  }
}

TEST_F(AtomicFileTest, RealFailuresAreReportedNotThrown) {
  // The directory does not exist.
  engine::FileStatus st = AtomicFile::write(m_Dir / "missing" / "x.json", "data");
  EXPECT_FALSE(st);
  EXPECT_NE(st.error.find("missing"), std::string::npos);
  // A non-empty directory is in the way of the rename.
  std::filesystem::create_directories(m_Dir / "blocked" / "inside");
  EXPECT_FALSE(AtomicFile::write(m_Dir / "blocked", "data"));
  EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "blocked" / "inside"));
  // The listing also proves that these real failures left no temporary.
  EXPECT_EQ(listDir(), (std::vector<std::string>{"blocked"}));
}

TEST_F(AtomicFileTest, ReadTellsMissingFromFailed) {
  EXPECT_EQ(AtomicFile::read(m_Dir / "none", FileKind::Save).outcome, ReadOutcome::Missing);
  std::filesystem::create_directories(m_Dir / "adir");
  // A directory exists but cannot be read as a file, so the outcome is Failed with a reason, not
  // Missing.
  auto read = AtomicFile::read(m_Dir / "adir", FileKind::Save);
  EXPECT_EQ(read.outcome, ReadOutcome::Failed);
  EXPECT_FALSE(read.error.empty());
}

TEST_F(AtomicFileTest, MoveAsideNeverReplacesAnEarlierAsideFile) {
  const std::time_t t = 1797973560;  // 2026-12-22 21:06:00 UTC
  EXPECT_EQ(AtomicFile::utcStamp(t), "20261222T210600Z");
  std::filesystem::path first, second;
  scratch::spit(m_File, "damaged 1");
  ASSERT_TRUE(AtomicFile::moveAside(m_File, t, first));
  scratch::spit(m_File, "damaged 2");
  // The stamped name is already taken, so this one gets the suffix -1 and the first file keeps its
  // content.
  ASSERT_TRUE(AtomicFile::moveAside(m_File, t, second));  // same second
  EXPECT_EQ(first, m_Dir / "prefs.json.corrupt-20261222T210600Z");
  EXPECT_EQ(second, m_Dir / "prefs.json.corrupt-20261222T210600Z-1");
  EXPECT_EQ(scratch::slurp(first), "damaged 1");
  EXPECT_EQ(scratch::slurp(second), "damaged 2");
  EXPECT_FALSE(std::filesystem::exists(m_File));
  std::filesystem::path none;
  EXPECT_FALSE(AtomicFile::moveAside(m_File, t, none));  // nothing to move
}

TEST_F(AtomicFileTest, StaleTemporariesOfTheFileAreRemovedOthersKept) {
  for (const char* name : {".prefs.json.tmp-a1B2c3", ".prefs.json.tmp-zzzzzz",
                           ".prefs.json.tmp-long-name", ".other.json.tmp-a1B2c3", "prefs.json"})
    scratch::spit(m_Dir / name, "x");
  // Only the target's own temporaries with a six-character suffix go: a1B2c3 and zzzzzz. The
  // suffix long-name does not fit that form, and .other.json.tmp-a1B2c3 belongs to another file.
  AtomicFile::removeStaleTemporaries(m_File);
  EXPECT_EQ(listDir(), (std::vector<std::string>{".other.json.tmp-a1B2c3",
                                                 ".prefs.json.tmp-long-name", "prefs.json"}));
}

TEST_F(AtomicFileTest, AppendAddsToTheEnd) {
  // The file does not exist yet; the first append creates it. A missing directory, as in the last
  // check, is not created.
  ASSERT_TRUE(AtomicFile::append(m_File, "a\n"));
  ASSERT_TRUE(AtomicFile::append(m_File, "b\n"));
  EXPECT_EQ(scratch::slurp(m_File), "a\nb\n");
  EXPECT_FALSE(AtomicFile::append(m_Dir / "missing" / "log", "c\n"));
}
