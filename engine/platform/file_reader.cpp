#include "engine/platform/file_reader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace engine {
namespace {

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;

FileContents failed(ReadFailure why, std::string error) {
  FileContents out;
  out.outcome = ReadOutcome::Failed;
  out.failure = why;
  out.error = std::move(error);
  return out;
}

std::string sizeText(uint64_t bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return fmt::format("{} MiB", bytes / kMiB);
  if (bytes >= kKiB && bytes % kKiB == 0) return fmt::format("{} KiB", bytes / kKiB);
  return fmt::format("{} bytes", bytes);
}

// Closes fd on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

uint64_t FileReader::limit(FileKind kind) {
  switch (kind) {
    case FileKind::Prefs:
      return 256 * kKiB;  // ours is under 200 bytes; room for many keys of newer versions
    case FileKind::Save: return 4 * kMiB;
    case FileKind::Script: return 16 * kMiB;
    case FileKind::Content: return 16 * kMiB;  // our largest JSON file is under 100 KiB
    case FileKind::Sound: return 32 * kMiB;    // the soundtrack is under 1 MiB
    case FileKind::Image: return 16 * kMiB;
    case FileKind::Font: return 64 * kMiB;  // a full CJK font named by GRIPDUNK_FONT fits
  }
  return 0;
}

const char* FileReader::kindName(FileKind kind) {
  switch (kind) {
    case FileKind::Prefs: return "preferences file";
    case FileKind::Save: return "save file";
    case FileKind::Script: return "script";
    case FileKind::Content: return "content file";
    case FileKind::Sound: return "sound file";
    case FileKind::Image: return "image file";
    case FileKind::Font: return "font file";
  }
  return "file";
}

const char* FileReader::typeName(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a directory";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
  }
  return "not a file";
}

FileContents FileReader::read(const std::filesystem::path& file, FileKind kind) {
  const uint64_t cap = limit(kind);
  // O_NONBLOCK: opening a FIFO that has no writer would otherwise wait for ever. What was opened
  // is only known after opening (checking first would race), so the type is checked then.
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (f.fd < 0) {
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) return {};  // Missing (ENOTDIR: no such directory either)
    return failed(ReadFailure::Io, fmt::format("cannot open it: {}", std::strerror(e)));
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0)
    return failed(ReadFailure::Io, fmt::format("cannot look at it: {}", std::strerror(errno)));
  if (!S_ISREG(st.st_mode)) {
    return failed(S_ISDIR(st.st_mode) ? ReadFailure::Directory : ReadFailure::NotRegular,
                  fmt::format("it is {}, not a regular file", typeName(st.st_mode)));
  }
  const uint64_t size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  if (size > cap) {
    return failed(ReadFailure::TooLarge,
                  fmt::format("it is {} bytes, more than the {} a {} may hold", size, sizeText(cap),
                              kindName(kind)));
  }
  // A regular file never blocks; the flag would only matter for a file that a lock makes wait.
  if (const int flags = ::fcntl(f.fd, F_GETFL); flags >= 0)
    ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK);

  FileContents out;
  try {
    out.data.reserve(static_cast<size_t>(size));
    char buf[65536];
    for (;;) {
      // One byte past the limit tells a file that grew (or claims a size of 0, as /proc's do).
      const size_t want =
          static_cast<size_t>(std::min<uint64_t>(sizeof buf, cap + 1 - out.data.size()));
      const ssize_t n = ::read(f.fd, buf, want);
      if (n < 0) {
        if (errno == EINTR) continue;
        return failed(ReadFailure::Io, fmt::format("cannot read it: {}", std::strerror(errno)));
      }
      if (n == 0) break;
      out.data.append(buf, static_cast<size_t>(n));
      if (out.data.size() > cap) {
        return failed(ReadFailure::TooLarge, fmt::format("it holds more than the {} a {} may hold",
                                                         sizeText(cap), kindName(kind)));
      }
    }
  } catch (const std::bad_alloc&) {
    return failed(ReadFailure::OutOfMemory,
                  fmt::format("not enough memory to read its {} bytes", size));
  }
  out.outcome = ReadOutcome::Ok;
  return out;
}

}  // namespace engine
