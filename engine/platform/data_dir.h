#pragma once
// Where the game keeps what it writes: preferences and save records (the analytics log goes to
// StateDir). $XDG_DATA_HOME/gripdunk, else ~/.local/share/gripdunk; --data-dir overrides it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct EnginePart;

class DataDir {
 public:
  // The directory, created on first use (a failure to create it is logged once; callers then
  // see their own file errors, which they handle).
  static const std::filesystem::path& path();
  // Overrides the location (--data-dir, tests). An empty path goes back to the default.
  static void set(const std::filesystem::path& dir);
  // True while --data-dir (or a test) chose the directory.
  static bool overridden();
  // Drops the override and forgets the resolved directory.
  static void reset();
  // Bumped on every set()/reset(), so caches of files inside the directory can tell it moved.
  static uint64_t generation();

  // One running game holds the directory at a time: the first use takes an advisory lock
  // (flock on the directory itself, released by the kernel however the process ends). True when
  // another running copy holds it; that copy's files must then be left alone.
  static bool heldByAnotherCopy();
  // Names of the directory's own files (the preferences, the analytics log, their temporaries
  // and set-aside copies), which nothing else may write or delete.
  static bool isReservedName(std::string_view fileName);

  // The default location for the given environment values (either may be null). A relative or
  // empty XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  static std::filesystem::path resolveDefault(const char* xdgDataHome, const char* home);

  static std::unique_ptr<EnginePart> makeState();  // the engine owns the directory's state
};

}  // namespace engine
