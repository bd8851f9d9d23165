// Files the game did not write: what is not a regular file, or is larger than its kind allows, is
// refused by both readers without hanging or filling memory; writes never replace a device, a
// FIFO or a directory; links are followed, and the file they end at is what must be regular.
#include "engine/platform/file_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

#include "engine/platform/file_system.h"
#include "tests/engine/platform/scratch.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileReaderTest : public scratch::DataDirTest {
 protected:
  // A node like /dev/null (character device 1:3), made here so that a fault replaces this copy
  // and not the machine's. Root only; false elsewhere.
  bool makeNullDevice(const fs::path& p) {
    return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  }
  // A file of `bytes` that takes no disk space.
  void makeSparse(const fs::path& p, uint64_t bytes) {
    scratch::spit(p, "");
    fs::resize_file(p, bytes);
  }
  std::vector<std::string> temporaries() const {
    std::vector<std::string> out;
    for (const auto& n : listDir())
      if (n.find(".tmp-") != std::string::npos) out.push_back(n);
    return out;
  }
};

using Reader = std::function<FileContents(const fs::path&, FileKind)>;

TEST_F(FileReaderTest, WhatIsNotARegularFileOrIsTooLargeFailsAtOnceThroughBothReaders) {
  ASSERT_EQ(::mkfifo((m_Dir / "fifo").c_str(), 0644),
            0);  // no writer: a blocking open would wait for ever
  fs::create_symlink("/dev/zero", m_Dir / "zero-link");
  fs::create_directories(m_Dir / "folder");
  const uint64_t prefsLimit = FileReader::limit(FileKind::Prefs);
  makeSparse(m_Dir / "huge.json", prefsLimit + 1);
  makeSparse(m_Dir / "at-limit.json", prefsLimit);
  makeSparse(m_Dir / "huge.ttf", FileReader::limit(FileKind::Font) + 1);

  struct Case {
    fs::path path;
    FileKind kind;
    ReadFailure failure;  // None: read whole
  };
  // Node's file system under wasm makes no real FIFO (mkfifo gives a plain file there).
  constexpr bool kRealFifo =
#if defined(__EMSCRIPTEN__)
      false;
#else
      true;
#endif
  std::vector<Case> cases = {
      {"/dev/zero", FileKind::Prefs, ReadFailure::NotRegular},  // endless
      {"/dev/zero", FileKind::Image, ReadFailure::NotRegular},
      {m_Dir / "zero-link", FileKind::Script,
       ReadFailure::NotRegular},  // the link is followed, to a device
      {m_Dir / "folder", FileKind::Content, ReadFailure::Directory},
      {m_Dir / "huge.json", FileKind::Prefs, ReadFailure::TooLarge},
      {m_Dir / "huge.json", FileKind::Save,
       ReadFailure::None},  // a save may be larger than preferences
      {m_Dir / "at-limit.json", FileKind::Prefs, ReadFailure::None},
      {m_Dir / "huge.ttf", FileKind::Font, ReadFailure::TooLarge},
  };
  if (kRealFifo) cases.push_back({m_Dir / "fifo", FileKind::Prefs, ReadFailure::NotRegular});
  const std::pair<const char*, Reader> readers[] = {
      {"FileSystem::read",
       [](const fs::path& p, FileKind k) { return FileSystem::read(p.string(), k); }},
      {"AtomicFile::read", [](const fs::path& p, FileKind k) { return AtomicFile::read(p, k); }},
  };
  for (const auto& [name, read] : readers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.path.string());
      const FileContents got = read(c.path, c.kind);
      EXPECT_EQ(got.failure, c.failure) << got.error;
      if (c.failure == ReadFailure::None) {
        EXPECT_EQ(got.outcome, ReadOutcome::Ok);
        EXPECT_EQ(got.data.size(), fs::file_size(c.path));
      } else {
        EXPECT_EQ(got.outcome, ReadOutcome::Failed);
        EXPECT_TRUE(got.data.empty());
        EXPECT_FALSE(got.error.empty());
      }
    }
  }
  // The reason names what was found, for the log line of the caller.
  if (kRealFifo) {
    EXPECT_EQ(FileSystem::read((m_Dir / "fifo").string(), FileKind::Script).error,
              "it is a FIFO, not a regular file");
  }
  EXPECT_EQ(FileSystem::read((m_Dir / "huge.json").string(), FileKind::Prefs).error,
            fmt::format("it is {} bytes, more than the 256 KiB a preferences file may hold",
                        prefsLimit + 1));
}

TEST_F(FileReaderTest, WritesNeverReplaceADeviceAFifoOrADirectory) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "Node's file system under wasm makes no FIFO or device node to refuse";
#endif
  ASSERT_EQ(::mkfifo((m_Dir / "fifo").c_str(), 0644), 0);
  fs::create_directories(m_Dir / "folder");
  const bool device = makeNullDevice(m_Dir / "null");
  fs::create_symlink("fifo", m_Dir / "fifo-link");

  std::vector<fs::path> targets = {m_Dir / "fifo", m_Dir / "folder", m_Dir / "fifo-link"};
  if (device) targets.push_back(m_Dir / "null");
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    const auto before = fs::symlink_status(target).type();
    const FileStatus written = AtomicFile::write(target, "data");
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find("not a regular file"), std::string::npos) << written.error;
    const FileStatus appended = AtomicFile::append(target, "line\n");
    EXPECT_FALSE(appended.ok);
    EXPECT_NE(appended.error.find("not a regular file"), std::string::npos) << appended.error;
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    EXPECT_TRUE(temporaries().empty());
  }
  EXPECT_TRUE(fs::is_empty(m_Dir / "folder"));
  if (device) {
    struct stat st {};
    ASSERT_EQ(::stat((m_Dir / "null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
  }
}

TEST_F(FileReaderTest, AFifoWithAReaderIsStillNotAppendedTo) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "Node's file system under wasm makes no FIFO or device node to refuse";
#endif
  // With a reader, opening a FIFO for writing succeeds at once; the type check must still refuse.
  ASSERT_EQ(::mkfifo((m_Dir / "fifo").c_str(), 0644), 0);
  const int reader = ::open((m_Dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(AtomicFile::append(m_Dir / "fifo", "line\n").ok);
  char buf[8];
  EXPECT_LE(::read(reader, buf, sizeof buf), 0);  // nothing was written into it
  ::close(reader);
}

TEST_F(FileReaderTest, LinksAreFollowedAndKeptForWritesAndAppends) {
  // The one rule for the data directory's files: a link is the user's and stays; the file it
  // ends at is read and written (atomically, beside itself).
  fs::create_directories(m_Root / "elsewhere");
  scratch::spit(m_Root / "elsewhere" / "prefs.json", "{}");
  fs::create_symlink("../elsewhere/prefs.json", m_Dir / "prefs.json");
  fs::create_symlink(m_Root / "elsewhere" / "log.jsonl",
                     m_Dir / "analytics.jsonl");  // dangling: made on first append

  ASSERT_TRUE(AtomicFile::write(m_Dir / "prefs.json", "{\"Coin\": 5}"));
  EXPECT_TRUE(fs::is_symlink(m_Dir / "prefs.json"));
  EXPECT_EQ(scratch::slurp(m_Root / "elsewhere" / "prefs.json"), "{\"Coin\": 5}");
  EXPECT_EQ(AtomicFile::read(m_Dir / "prefs.json", FileKind::Prefs).data, "{\"Coin\": 5}");

  ASSERT_TRUE(AtomicFile::append(m_Dir / "analytics.jsonl", "a\n"));
  ASSERT_TRUE(AtomicFile::append(m_Dir / "analytics.jsonl", "b\n"));
  EXPECT_TRUE(fs::is_symlink(m_Dir / "analytics.jsonl"));
  EXPECT_EQ(scratch::slurp(m_Root / "elsewhere" / "log.jsonl"), "a\nb\n");

  // A crashed write leaves its temporary beside the target; the clean-up looks there too.
  scratch::spit(m_Root / "elsewhere" / ".prefs.json.tmp-AbC123", "torn");
  AtomicFile::removeStaleTemporaries(m_Dir / "prefs.json");
  EXPECT_FALSE(fs::exists(m_Root / "elsewhere" / ".prefs.json.tmp-AbC123"));
  EXPECT_TRUE(fs::exists(m_Root / "elsewhere" / "prefs.json"));

  // A loop of links is an error, not a hang.
  fs::create_symlink("loop-b", m_Dir / "loop-a");
  fs::create_symlink("loop-a", m_Dir / "loop-b");
  EXPECT_FALSE(AtomicFile::write(m_Dir / "loop-a", "x").ok);
  EXPECT_TRUE(fs::is_symlink(m_Dir / "loop-a"));
}

}  // namespace
