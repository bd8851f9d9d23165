#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"

#include "engine/platform/web_storage.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

AtomicFile::Step g_failAt = AtomicFile::Step::None;

// The crash-point test (scripts/crash_points): GRIPDUNK_CRASH_POINT=N makes the process kill
// itself at the Nth point of its atomic writes, before and after each file operation, saying
// where on stderr first. Unset, it costs one comparison.
void crashPoint(const char* when, const char* what, std::string_view file) {
  static const long target = [] {
    const char* v = std::getenv("GRIPDUNK_CRASH_POINT");
    return v && *v ? std::strtol(v, nullptr, 10) : 0L;
  }();
  static long reached = 0;
  if (target <= 0 || ++reached != target) return;
  const size_t slash = file.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  const std::string line = fmt::format("crash point {}: {} {} of {}\n", reached, when, what, name);
  [[maybe_unused]] ssize_t n = ::write(2, line.data(), line.size());
  ::kill(::getpid(), SIGKILL);
}

// Disarms itself on the first match, so one request fails one step, and sets errno because the
// callers build their message from it.
bool injectedFailure(AtomicFile::Step step) {
  if (g_failAt != step) return false;
  g_failAt = AtomicFile::Step::None;
  errno = ENOSPC;
  return true;
}

std::string errnoText(const char* what, std::string_view p) {
  return fmt::format("{} {}: {}", what, p, std::strerror(errno));
}
std::string errnoText(const char* what, const std::string& p) {
  return errnoText(what, std::string_view(p));
}
std::string errnoText(const char* what, const std::filesystem::path& p) {
  return errnoText(what, std::string_view(p.native()));
}

bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // write may accept fewer bytes than asked, so the loop moves on by n; EINTR means a signal
    // arrived before any byte was taken, and the same range is tried again.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// For save.json this gives ".save.json.tmp-", to which write() adds six characters.
std::string tempPrefix(const std::filesystem::path& file) {
  return fmt::format(".{}.tmp-", file.filename().string());
}

// Renames without replacing an existing target. Where the system cannot (the web build's libc
// has no renameat2) it fails with ENOSYS, and the caller checks for the target first.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

std::filesystem::path parentOf(const std::filesystem::path& file) {
  std::filesystem::path dir = file.parent_path();
  // A bare name such as a.txt has an empty parent path, which cannot be opened as a directory.
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::string notRegular(std::string_view p, mode_t mode) {
  return fmt::format("{} is {}, not a regular file; it is left as it is", p,
                     FileReader::typeName(mode));
}

// The folder of `file` into `out`: "." for a bare name.
void parentInto(const std::string& file, std::string& out) {
  const size_t slash = file.find_last_of('/');
  if (slash == std::string::npos)
    out.assign(1, '.');
  else if (slash == 0)
    out.assign(1, '/');
  else
    out.assign(file, 0, slash);
}

// What a write to `path` replaces: a symbolic link is followed, so the user's link stays and its
// target gets the new content; whatever is at the end must be a regular file or nothing yet.
// A device, a FIFO or a directory is never replaced. `out` and `link` keep their room.
FileStatus writeTarget(const std::string& path, std::string& out, std::string& link) {
  out.assign(path);
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(out.c_str(), &st) != 0) {
      if (errno != ENOENT) return FileStatus::failure(errnoText("cannot look at", out));
      return FileStatus::success();  // a new file (a missing folder on the way fails at creation)
    }
    if (S_ISREG(st.st_mode)) return FileStatus::success();
    if (!S_ISLNK(st.st_mode)) return FileStatus::failure(notRegular(out, st.st_mode));
    if (hops == 40)
      return FileStatus::failure(fmt::format("{}: too many levels of symbolic links", path));
    link.resize(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(out.c_str(), link.data(), link.size());
    if (n < 0) return FileStatus::failure(errnoText("cannot read the link", out));
    if (static_cast<size_t>(n) == link.size())
      return FileStatus::failure(fmt::format("{}: the link changed", out));
    if (n > 0 && link[0] == '/') {
      out.assign(link.data(), static_cast<size_t>(n));
    } else {
      const size_t slash = out.find_last_of('/');
      if (slash == std::string::npos)
        out.assign("./");
      else
        out.resize(slash + 1);
      out.append(link.data(), static_cast<size_t>(n));
    }
  }
}

FileStatus writeTarget(const std::filesystem::path& path, std::filesystem::path& out) {
  std::string file, link;
  FileStatus st = writeTarget(path.string(), file, link);
  if (st) out = file;
  return st;
}

}  // namespace

void AtomicFile::failNextWriteAt(Step step) { g_failAt = step; }

void AtomicWriter::setTarget(std::string target) {
  m_Target = std::move(target);
  // Room for the names a write works with, taken now rather than at the first write.
  const size_t room = m_Target.size() + 64;
  m_File.reserve(room);
  m_Dir.reserve(room);
  m_Temp.reserve(2 * room);
  m_Link.reserve(256);
}

FileStatus AtomicWriter::resolve() { return writeTarget(m_Target, m_File, m_Link); }

FileStatus AtomicWriter::write(std::string_view contents) {
  if (FileStatus st = resolve(); !st) return st;
  const std::string& file = m_File;
  parentInto(file, m_Dir);
  const std::string& dir = m_Dir;
  // "<dir>/.<name>.tmp-XXXXXX", the name removeStaleTemporaries looks for.
  const size_t slash = file.find_last_of('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(file)
                                    : std::string_view(file).substr(slash + 1);
  m_Temp.assign(dir);
  if (m_Temp.empty() || m_Temp.back() != '/') m_Temp += '/';
  m_Temp += '.';
  m_Temp += name;
  m_Temp += ".tmp-XXXXXX";

  crashPoint("before", "create", file);
  int fd = injectedFailure(AtomicFile::Step::Create) ? -1 : ::mkostemp(m_Temp.data(), O_CLOEXEC);
  crashPoint("after", "create", file);
  if (fd < 0) return FileStatus::failure(errnoText("cannot create a temporary file in", dir));
  const std::string& tmp = m_Temp;
  auto abandon = [&](const char* what) {
    FileStatus st = FileStatus::failure(errnoText(what, tmp));
    ::close(fd);
    ::unlink(tmp.c_str());
    return st;
  };
  // mkostemp makes the file private; the data is the user's own, readable like any other file.
  ::fchmod(fd, 0644);
  crashPoint("before", "write", file);
  if (injectedFailure(AtomicFile::Step::Write) || !writeAll(fd, contents))
    return abandon("cannot write");
  crashPoint("after", "write", file);
  if (injectedFailure(AtomicFile::Step::Sync) || ::fsync(fd) != 0) return abandon("cannot sync");
  crashPoint("after", "sync", file);
  const bool closed = ::close(fd) == 0;
  crashPoint("after", "close", file);
  if (!closed) {
    FileStatus st = FileStatus::failure(errnoText("cannot close", tmp));
    ::unlink(tmp.c_str());
    return st;
  }
  const bool renamed =
      !injectedFailure(AtomicFile::Step::Rename) && ::rename(tmp.c_str(), file.c_str()) == 0;
  crashPoint("after", "rename", file);
  if (!renamed) {
    FileStatus st = FileStatus::failure(errnoText("cannot rename the temporary file onto", file));
    ::unlink(tmp.c_str());
    return st;
  }
  // The rename is only durable once the directory entry is on disk.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  crashPoint("after", "open the directory", file);
  if (dfd < 0) return FileStatus::failure(errnoText("written, but cannot open the directory", dir));
  bool synced = ::fsync(dfd) == 0;
  crashPoint("after", "sync the directory", file);
  int savedErrno = errno;
  ::close(dfd);
  errno = savedErrno;
  if (!synced) return FileStatus::failure(errnoText("written, but cannot sync the directory", dir));
  WebStorage::fileWritten(file.c_str());
  return FileStatus::success();
}

FileStatus AtomicFile::write(const std::filesystem::path& target, std::string_view contents) {
  AtomicWriter writer(target.string());
  return writer.write(contents);
}

FileContents AtomicFile::read(const std::filesystem::path& file, FileKind kind) {
  return FileReader::read(file, kind);
}

FileStatus AtomicFile::append(const std::filesystem::path& file, std::string_view contents) {
  // A link is followed, as for write(); the file it ends at must be a regular one. O_NONBLOCK
  // keeps a FIFO from holding the game up; its type is refused below.
  int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    struct stat st {};
    const int e = errno;
    if ((e == ENXIO || e == EISDIR) && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return FileStatus::failure(
          notRegular(file.native(), st.st_mode));  // a FIFO without a reader, a directory
    errno = e;
    return FileStatus::failure(errnoText("cannot open", file));
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    FileStatus refused = FileStatus::failure(statted ? notRegular(file.native(), info.st_mode)
                                                     : errnoText("cannot stat", file));
    ::close(fd);
    return refused;
  }
  bool ok = writeAll(fd, contents);
  FileStatus st =
      ok ? FileStatus::success() : FileStatus::failure(errnoText("cannot append to", file));
  if (::close(fd) != 0 && ok) st = FileStatus::failure(errnoText("cannot close", file));
  return st;
}

std::string AtomicFile::utcStamp(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

FileStatus AtomicFile::moveAside(const std::filesystem::path& file, std::time_t now,
                                 std::filesystem::path& movedTo) {
  const std::string base = fmt::format("{}.corrupt-{}", file.string(), utcStamp(now));
  for (int i = 0; i < 1000; ++i) {
    std::filesystem::path target = i == 0 ? base : fmt::format("{}-{}", base, i);
    // RENAME_NOREPLACE makes "never replace an existing aside file" hold even against a race.
    if (renameNoReplace(file, target) == 0) {
      movedTo = target;
      return FileStatus::success();
    }
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without RENAME_NOREPLACE: check first, accepting the tiny race.
      std::error_code ec;
      if (std::filesystem::symlink_status(target, ec).type() !=
          std::filesystem::file_type::not_found)
        continue;
      if (::rename(file.c_str(), target.c_str()) == 0) {
        movedTo = target;
        return FileStatus::success();
      }
    }
    return FileStatus::failure(errnoText("cannot move aside", file));
  }
  return FileStatus::failure(
      fmt::format("too many aside files already exist for {}", file.string()));
}

void AtomicFile::removeStaleTemporaries(const std::filesystem::path& link) {
  // Beside the file a write would replace, which for a link is its target.
  std::filesystem::path file;
  if (!writeTarget(link, file)) return;
  const std::string prefix = tempPrefix(file);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(parentOf(file), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace engine
