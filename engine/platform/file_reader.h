#pragma once
// The one way the engine reads a whole file. A file the game did not write may be anything: a
// FIFO that never ends, /dev/zero, a 4 GB preferences file. So the file is opened without
// blocking, must turn out to be a regular file, and may be no larger than its kind allows;
// running out of memory is a failure like any other. Nothing here throws.
#include <cstdint>
#include <filesystem>

#include "engine/platform/atomic_file.h"

namespace engine {

// What a file is for; each kind has its own size limit (FileReader::limit).
enum class FileKind { Prefs, Save, Script, Content, Sound, Image, Font };

class FileReader {
 public:
  // Missing when the file (or a folder on its path) does not exist; Failed with a reason (which
  // does not repeat the path: callers name the file) and a ReadFailure otherwise. Symbolic links
  // are followed: the target is what must be regular.
  static FileContents read(const std::filesystem::path& file, FileKind kind);

  // The most bytes a file of that kind may hold. Preferences and saves are a few hundred bytes
  // when the game writes them, so their limits sit far below the content's.
  static uint64_t limit(FileKind kind);
  static const char* kindName(FileKind kind);
  // "a FIFO", "a character device", ... for the file type bits of st_mode.
  static const char* typeName(unsigned mode);
};

}  // namespace engine
