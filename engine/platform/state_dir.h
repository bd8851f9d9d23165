#pragma once
// Where the game keeps what it records about runs (the analytics log), apart from what the
// player would miss (preferences and saves, in DataDir): $XDG_STATE_HOME/gripdunk, else
// ~/.local/state/gripdunk, as the XDG base directory rules place logs and history.
// With --data-dir everything stays together in that one directory, the log included.
#include <filesystem>
#include <string_view>

namespace engine {

class StateDir {
 public:
  // The default location for the given environment values (either may be null). A relative or
  // empty XDG_STATE_HOME is ignored, as the XDG rules ask.
  static std::filesystem::path resolveDefault(const char* xdgStateHome, const char* home);

  // The file of that name to append a log to, its directory created. A log left in the data
  // directory by an older version is moved here when none is here yet, so its history goes on;
  // when it cannot be moved (another copy of the game holds the data directory, another file
  // system, no state directory) the old file is used where it is. Nothing is ever dropped.
  static std::filesystem::path logFile(std::string_view name);
};

}  // namespace engine
