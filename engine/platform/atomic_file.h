#pragma once
// Whole-file reads and crash-safe whole-file writes. Nothing here throws: every failure comes
// back as a status with a readable reason, and the caller decides what to log.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileStatus {
  bool ok = true;
  std::string error;  // what went wrong, for the log; empty when ok

  explicit operator bool() const { return ok; }
  static FileStatus success() { return {}; }
  static FileStatus failure(std::string why) { return {false, std::move(why)}; }
};

enum class ReadOutcome { Ok, Missing, Failed };

// Why a read failed, for callers that treat some failures differently (a preferences file that
// is too large or never ends is damaged; one that cannot be read may hold progress).
enum class ReadFailure { None, Io, Directory, NotRegular, TooLarge, OutOfMemory };

struct FileContents {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::string data;
  std::string error;  // set when outcome is Failed
  ReadFailure failure = ReadFailure::None;
};

enum class FileKind;

// The crash-safe write of AtomicFile::write for one file written again and again (the
// preferences): the names it works with are kept between writes, so a write whose names are no
// longer than before takes nothing from the heap (a failure's message does).
class AtomicWriter {
 public:
  AtomicWriter() = default;
  explicit AtomicWriter(std::string target) { setTarget(std::move(target)); }
  void setTarget(std::string target);
  const std::string& target() const { return m_Target; }
  FileStatus write(std::string_view contents);

 private:
  // The file a write replaces: a symbolic link is followed (see AtomicFile::write).
  FileStatus resolve();
  std::string m_Target, m_File, m_Dir, m_Temp, m_Link;
};

class AtomicFile {
 public:
  // Temporary file beside the target, write, fsync, rename over the target, fsync the directory.
  // A crash at any point leaves either the old or the new content, never a mix. On failure the
  // temporary file is removed and the old content is untouched.
  static FileStatus write(const std::filesystem::path& file, std::string_view contents);
  // FileReader::read, with that kind's size limit.
  static FileContents read(const std::filesystem::path& file, FileKind kind);
  // Appends with O_APPEND in one write call and flushes it to the file (no fsync: losing the
  // last line of a log in a power cut is acceptable, a torn line in the middle is not).
  static FileStatus append(const std::filesystem::path& file, std::string_view contents);

  // Renames a damaged file to "<file>.corrupt-<UTC stamp>" (stamp like 20261222T210600Z),
  // adding "-1", "-2", ... rather than ever replacing an existing aside file. On success
  // `movedTo` holds the new name.
  static FileStatus moveAside(const std::filesystem::path& file, std::time_t now,
                              std::filesystem::path& movedTo);
  // Removes temporaries that a crashed write of `file` left behind.
  static void removeStaleTemporaries(const std::filesystem::path& file);
  // "20261222T210600Z"
  static std::string utcStamp(std::time_t t);

  // Test hook: the next write() fails at the given step, as a full disk or an I/O error would.
  enum class Step { None, Create, Write, Sync, Rename };
  static void failNextWriteAt(Step step);
};

}  // namespace engine
