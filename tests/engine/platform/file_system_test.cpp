/*
 * Checks file access by path: reads that tell a missing file from a failed one, writes that
 * replace the whole content or nothing, removal, and reads relative to the content root. The
 * failure hook of AtomicFile also breaks FileSystem::write, so the two share the same write steps.
 */
#include "engine/platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/content.h"
#include "tests/engine/platform/scratch.h"

using namespace engine;

namespace {

class FileSystemTest : public scratch::DataDirTest {};

TEST_F(FileSystemTest, ReadsTellMissingFromFailedAndReturnEveryByte) {
  std::string binary(70000, '\0');
  // 7 and 256 share no factor, so each run of 256 bytes contains every byte value, zeros and line
  // ends included. Stopping at a zero or converting line ends would change the data.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  scratch::spit(m_Dir / "blob.bin", binary);
  scratch::spit(m_Dir / "empty.txt", "");
  std::filesystem::create_directories(m_Dir / "folder");

  struct Case {
    std::string path;
    ReadOutcome outcome;
    std::string data;
  };
  // A path that runs through a regular file counts as Missing, just like one through an absent
  // directory. A folder does exist, so reading it is Failed.
  const Case cases[] = {
      {(m_Dir / "blob.bin").string(), ReadOutcome::Ok, binary},  // larger than one read buffer
      {(m_Dir / "empty.txt").string(), ReadOutcome::Ok, ""},
      {(m_Dir / "nothing.txt").string(), ReadOutcome::Missing, ""},
      {(m_Dir / "no-dir" / "nothing.txt").string(), ReadOutcome::Missing, ""},
      {(m_Dir / "blob.bin" / "inside").string(), ReadOutcome::Missing, ""},  // a file on the path
      {(m_Dir / "folder").string(), ReadOutcome::Failed, ""},
  };
  for (const Case& c : cases) {
    FileContents got = FileSystem::read(c.path, FileKind::Save);
    EXPECT_EQ(got.outcome, c.outcome) << c.path;
    EXPECT_EQ(got.data, c.data) << c.path;
    // Error text is present exactly when the outcome is Failed; Missing leaves it empty.
    EXPECT_EQ(got.error.empty(), c.outcome != ReadOutcome::Failed) << c.path << ": " << got.error;
  }
}

TEST_F(FileSystemTest, WritesAreWholeAndRemovingWhatIsNotThereIsFine) {
  const std::string file = (m_Dir / "save.json").string();
  ASSERT_TRUE(FileSystem::write(file, "{\"a\": 1}"));
  ASSERT_TRUE(FileSystem::write(file, "{}"));
  EXPECT_EQ(FileSystem::read(file, FileKind::Save).data, "{}");
  EXPECT_TRUE(FileSystem::exists(file));
  EXPECT_TRUE(FileSystem::remove(file));
  EXPECT_FALSE(FileSystem::exists(file));
  EXPECT_EQ(FileSystem::read(file, FileKind::Save).outcome, ReadOutcome::Missing);
  // Success means the file is gone afterwards, whether or not it was there before.
  EXPECT_TRUE(FileSystem::remove(file));
  EXPECT_TRUE(FileSystem::remove((m_Dir / "no-dir" / "x").string()));

  // A failed write leaves the old content.
  ASSERT_TRUE(FileSystem::write(file, "old"));
  // Armed for one write only, so it has to come after the write of "old".
  AtomicFile::failNextWriteAt(AtomicFile::Step::Write);
  EXPECT_FALSE(FileSystem::write(file, "new"));
  EXPECT_EQ(FileSystem::read(file, FileKind::Save).data, "old");

  // A folder is not removed as if it were a file.
  std::filesystem::create_directories(m_Dir / "kept" / "inner");
  EXPECT_FALSE(FileSystem::remove((m_Dir / "kept").string()));
  EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "kept" / "inner"));
}

TEST_F(FileSystemTest, ContentPathsAreRelativeToTheContentRoot) {
  // The content root is shared by the whole process. It is saved here and put back at the end so
  // that later tests find it unchanged.
  const std::string previous = Content::root();
  Content::setRoot(m_Dir.string());
  scratch::spit(m_Dir / "levels" / "a.json", "{}");
  EXPECT_EQ(FileSystem::readContent("levels/a.json").data, "{}");
  EXPECT_EQ(FileSystem::readContent("levels/b.json").outcome, ReadOutcome::Missing);
  Content::setRoot(previous);
}

}  // namespace
