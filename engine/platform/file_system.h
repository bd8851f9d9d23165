#pragma once
// The engine's one way to files. Reads go through FileReader (on Android a relative path goes
// through SDL_RWops instead, to reach the content packaged with the app); writes go through
// AtomicFile, so a crash never leaves a torn file. Game code reads and writes files only here.
#include <string>
#include <string_view>

#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"

namespace engine {

class FileSystem {
 public:
  // The whole file, through FileReader: Missing when it (or a folder on its path) does not
  // exist, Failed with a reason for anything else (not a regular file, larger than the kind
  // allows, a read error).
  static FileContents read(const std::string& path, FileKind kind);
  // A file of the content (path relative to Content::root()).
  static FileContents readContent(const std::string& relativePath,
                                  FileKind kind = FileKind::Content);
  static bool exists(const std::string& path);

  // Crash-safe whole-file write (AtomicFile::write).
  static FileStatus write(const std::string& path, std::string_view contents);
  // Removes a file; a file that is not there counts as removed.
  static FileStatus remove(const std::string& path);
};

}  // namespace engine
