#include "engine/platform/file_system.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/content/content.h"

namespace engine {
namespace {

bool missingErrno(int e) { return e == ENOENT || e == ENOTDIR; }

}  // namespace

FileContents FileSystem::read(const std::string& path) {
  FileContents out;
#ifndef __ANDROID__
  // SDL reads a directory as an empty file on desktop; tell it apart here. (Android's packaged
  // content has no directories to stat, and SDL_RWFromFile reports what is missing there.)
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int e = errno;
    if (missingErrno(e)) return out;
    out.outcome = ReadOutcome::Failed;
    out.error = std::strerror(e);
    return out;
  }
  if (S_ISDIR(st.st_mode)) {
    out.outcome = ReadOutcome::Failed;
    out.error = "is a directory";
    return out;
  }
#endif
  errno = 0;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    const int e = errno;
    if (missingErrno(e)) return out;
    out.outcome = ReadOutcome::Failed;
    out.error = SDL_GetError();
    return out;
  }
  std::string data;
  char buffer[16384];
  for (;;) {
    const size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (got == 0) break;
    data.append(buffer, got);
  }
  // SDL_RWread gives 0 for both the end and an error; a size that disagrees tells an error.
  const Sint64 size = SDL_RWsize(rw);
  SDL_RWclose(rw);
  if (size >= 0 && static_cast<uint64_t>(size) != data.size()) {
    out.outcome = ReadOutcome::Failed;
    out.error = "read " + std::to_string(data.size()) + " of " + std::to_string(size) + " bytes";
    return out;
  }
  out.outcome = ReadOutcome::Ok;
  out.data = std::move(data);
  return out;
}

FileContents FileSystem::readContent(const std::string& relativePath) {
  return read((std::filesystem::path(Content::root()) / relativePath).string());
}

bool FileSystem::exists(const std::string& path) {
#ifndef __ANDROID__
  struct stat st {};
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
