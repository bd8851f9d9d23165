#include "engine/platform/atomic_file.h"

#include "engine/platform/web_storage.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

AtomicFile::Step g_failAt = AtomicFile::Step::None;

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

}  // namespace

void AtomicFile::failNextWriteAt(Step step) { g_failAt = step; }

FileStatus AtomicFile::write(const std::filesystem::path& file, std::string_view contents) {
  const std::filesystem::path dir = parentOf(file);
  std::string tmpl = (dir / (tempPrefix(file) + "XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');

  int fd = injectedFailure(Step::Create) ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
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
  if (injectedFailure(Step::Write) || !writeAll(fd, contents)) return abandon("cannot write");
  if (injectedFailure(Step::Sync) || ::fsync(fd) != 0) return abandon("cannot sync");
  if (::close(fd) != 0) {
    FileStatus st = FileStatus::failure(errnoText("cannot close", tmp));
    ::unlink(tmp.c_str());
    return st;
  }
  if (injectedFailure(Step::Rename) || ::rename(tmp.c_str(), file.c_str()) != 0) {
    FileStatus st = FileStatus::failure(errnoText("cannot rename the temporary file onto", file));
    ::unlink(tmp.c_str());
    return st;
  }
  // The rename is only durable once the directory entry is on disk.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return FileStatus::failure(errnoText("written, but cannot open the directory", dir));
  bool synced = ::fsync(dfd) == 0;
  int savedErrno = errno;
  ::close(dfd);
  errno = savedErrno;
  if (!synced) return FileStatus::failure(errnoText("written, but cannot sync the directory", dir));
  WebStorage::fileWritten(file.c_str());
  return FileStatus::success();
}

FileContents AtomicFile::read(const std::filesystem::path& file) {
  FileContents out;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return out;  // Missing (ENOTDIR: no such directory either)
    out.outcome = ReadOutcome::Failed;
    out.error = errnoText("cannot open", file);
    return out;
  }
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.outcome = ReadOutcome::Failed;
      out.error = errnoText("cannot read", file);
      out.data.clear();
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    out.data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  out.outcome = ReadOutcome::Ok;
  return out;
}

FileStatus AtomicFile::append(const std::filesystem::path& file, std::string_view contents) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return FileStatus::failure(errnoText("cannot open", file));
  bool ok = writeAll(fd, contents);
  FileStatus st = ok ? FileStatus::success() : FileStatus::failure(errnoText("cannot append to", file));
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
      if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found) continue;
      if (::rename(file.c_str(), target.c_str()) == 0) {
        movedTo = target;
        return FileStatus::success();
      }
    }
    return FileStatus::failure(errnoText("cannot move aside", file));
  }
  return FileStatus::failure(fmt::format("too many aside files already exist for {}", file.string()));
}

void AtomicFile::removeStaleTemporaries(const std::filesystem::path& file) {
  const std::string prefix = tempPrefix(file);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(parentOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace engine
