/*
 * Routes whole-file reads, writes, removals and existence checks to the right backend. Elsewhere
 * than on Android, reads go straight to FileReader; on Android a relative path is read through SDL
 * under the same size limits and with the same outcomes, so callers need not know which way was
 * taken.
 */
#include "engine/platform/file_system.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "engine/content/content.h"

namespace engine {
namespace {

bool missingErrno(int e) { return e == ENOENT || e == ENOTDIR; }

#ifdef __ANDROID__
FileContents readPackaged(const std::string& path, FileKind kind) {
  FileContents out;
  // errno keeps its old value when a call fails without setting it; a stale ENOENT would turn a
  // real failure into a missing file.
  errno = 0;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    if (missingErrno(errno)) return out;
    out.outcome = ReadOutcome::Failed;
    out.failure = ReadFailure::Io;
    out.error = SDL_GetError();
    return out;
  }
  const Sint64 size = SDL_RWsize(rw);
  // SDL reports an unknown size as negative; it is refused before it can be cast to a huge count
  // for the resize.
  if (size < 0 || static_cast<uint64_t>(size) > FileReader::limit(kind)) {
    SDL_RWclose(rw);
    out.outcome = ReadOutcome::Failed;
    out.failure = ReadFailure::TooLarge;
    out.error = path + " is larger than a " + FileReader::kindName(kind) + " may be";
    return out;
  }
  try {
    out.data.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    SDL_RWclose(rw);
    out.outcome = ReadOutcome::Failed;
    out.failure = ReadFailure::OutOfMemory;
    out.error = "not enough memory to read " + path;
    return out;
  }
  // An empty file skips the read, and 0 of 0 bytes counts as success.
  const size_t got = size > 0 ? SDL_RWread(rw, out.data.data(), 1, out.data.size()) : 0;
  SDL_RWclose(rw);
  if (got != out.data.size()) {
    out.outcome = ReadOutcome::Failed;
    out.failure = ReadFailure::Io;
    out.error = "read " + std::to_string(got) + " of " + std::to_string(size) + " bytes of " + path;
    out.data.clear();
    return out;
  }
  out.outcome = ReadOutcome::Ok;
  return out;
}
#endif

}  // namespace

FileContents FileSystem::read(const std::string& path, FileKind kind) {
#ifdef __ANDROID__
  // Packaged content has no path on the file system; SDL reaches it (and says what is missing).
  if (!path.empty() && path[0] != '/') return readPackaged(path, kind);
#endif
  return FileReader::read(path, kind);
}

FileContents FileSystem::readContent(const std::string& relativePath, FileKind kind) {
  // A relative root keeps the joined path relative, which on Android selects the packaged content.
  // An absolute argument would replace the root.
  return read((std::filesystem::path(Content::root()) / relativePath).string(), kind);
}

bool FileSystem::exists(const std::string& path) {
#ifndef __ANDROID__
  struct stat st {};
  // True for a folder as well, so it does not promise that read() succeeds.
  return ::stat(path.c_str(), &st) == 0;
#else
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw) SDL_RWclose(rw);
  return rw != nullptr;
#endif
}

FileStatus FileSystem::write(const std::string& path, std::string_view contents) {
  return AtomicFile::write(path, contents);
}

FileStatus FileSystem::remove(const std::string& path) {
  // unlink, not remove(): a folder is never taken for a file.
  if (::unlink(path.c_str()) == 0) return FileStatus::success();
  const int e = errno;
  if (missingErrno(e)) return FileStatus::success();
  return FileStatus::failure(std::strerror(e));
}

}  // namespace engine
