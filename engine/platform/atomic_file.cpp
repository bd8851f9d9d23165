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
void crashPoint(const char* when, const char* what, const std::filesystem::path& file) {
  static const long target = [] {
    const char* v = std::getenv("GRIPDUNK_CRASH_POINT");
    return v && *v ? std::strtol(v, nullptr, 10) : 0L;
  }();
  static long reached = 0;
  if (target <= 0 || ++reached != target) return;
  const std::string line =
      fmt::format("crash point {}: {} {} of {}\n", reached, when, what, file.filename().string());
  [[maybe_unused]] ssize_t n = ::write(2, line.data(), line.size());
  ::kill(::getpid(), SIGKILL);
}

bool injectedFailure(AtomicFile::Step step) {
  if (g_failAt != step) return false;
  g_failAt = AtomicFile::Step::None;
  errno = ENOSPC;
  return true;
}

std::string errnoText(const char* what, const std::filesystem::path& p) {
  return fmt::format("{} {}: {}", what, p.string(), std::strerror(errno));
}

bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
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
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::string notRegular(const std::filesystem::path& p, mode_t mode) {
  return fmt::format("{} is {}, not a regular file; it is left as it is", p.string(),
                     FileReader::typeName(mode));
}

// What a write to `path` replaces: a symbolic link is followed, so the user's link stays and its
// target gets the new content; whatever is at the end must be a regular file or nothing yet.
// A device, a FIFO or a directory is never replaced.
FileStatus writeTarget(const std::filesystem::path& path, std::filesystem::path& out) {
  std::filesystem::path p = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return FileStatus::failure(errnoText("cannot look at", p));
      out = p;  // a new file (a missing folder on the way fails when the file is created)
      return FileStatus::success();
    }
    if (S_ISREG(st.st_mode)) {
      out = p;
      return FileStatus::success();
    }
    if (!S_ISLNK(st.st_mode)) return FileStatus::failure(notRegular(p, st.st_mode));
    if (hops == 40)
      return FileStatus::failure(
          fmt::format("{}: too many levels of symbolic links", path.string()));
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return FileStatus::failure(errnoText("cannot read the link", p));
    if (static_cast<size_t>(n) == link.size())
      return FileStatus::failure(fmt::format("{}: the link changed", p.string()));
    const std::filesystem::path to(std::string(link.data(), static_cast<size_t>(n)));
    p = to.is_absolute() ? to : parentOf(p) / to;
  }
}

}  // namespace

void AtomicFile::failNextWriteAt(Step step) { g_failAt = step; }

FileStatus AtomicFile::write(const std::filesystem::path& target, std::string_view contents) {
  std::filesystem::path file;
  if (FileStatus st = writeTarget(target, file); !st) return st;
  const std::filesystem::path dir = parentOf(file);
  std::string tmpl = (dir / (tempPrefix(file) + "XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');

  crashPoint("before", "create", file);
  int fd = injectedFailure(Step::Create) ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
  crashPoint("after", "create", file);
  if (fd < 0) return FileStatus::failure(errnoText("cannot create a temporary file in", dir));
  const std::filesystem::path tmp(name.data());
  auto abandon = [&](const char* what) {
    FileStatus st = FileStatus::failure(errnoText(what, tmp));
    ::close(fd);
    ::unlink(tmp.c_str());
    return st;
  };
  // mkostemp makes the file private; the data is the user's own, readable like any other file.
  ::fchmod(fd, 0644);
  crashPoint("before", "write", file);
  if (injectedFailure(Step::Write) || !writeAll(fd, contents)) return abandon("cannot write");
  crashPoint("after", "write", file);
  if (injectedFailure(Step::Sync) || ::fsync(fd) != 0) return abandon("cannot sync");
  crashPoint("after", "sync", file);
  const bool closed = ::close(fd) == 0;
  crashPoint("after", "close", file);
  if (!closed) {
    FileStatus st = FileStatus::failure(errnoText("cannot close", tmp));
    ::unlink(tmp.c_str());
    return st;
  }
  const bool renamed = !injectedFailure(Step::Rename) && ::rename(tmp.c_str(), file.c_str()) == 0;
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
          notRegular(file, st.st_mode));  // a FIFO without a reader, a directory
    errno = e;
    return FileStatus::failure(errnoText("cannot open", file));
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    FileStatus refused = FileStatus::failure(statted ? notRegular(file, info.st_mode)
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
