/*
 * Chooses the directory and file for a log, and carries an existing log over from the data
 * directory. The environment is read on each call, and failures of the file system calls fall back
 * to a usable path rather than being reported.
 */
#include "engine/platform/state_dir.h"

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

std::filesystem::path StateDir::resolveDefault(const char* xdgStateHome, const char* home) {
  if (xdgStateHome && *xdgStateHome) {
    std::filesystem::path xdg(xdgStateHome);
    if (xdg.is_absolute()) return xdg / "gripdunk";
  }
  if (home && *home) return std::filesystem::path(home) / ".local" / "state" / "gripdunk";
  return std::filesystem::path("gripdunk-state");
}

std::filesystem::path StateDir::logFile(std::string_view name) {
  const std::filesystem::path old = DataDir::path() / name;
  if (DataDir::overridden()) return old;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  // An unset or empty HOME was replaced above by the password database's entry; if that gives none
  // either, the result is relative to the working directory.
  const std::filesystem::path dir = resolveDefault(std::getenv("XDG_STATE_HOME"), home);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return old;  // the data directory's log, as before, rather than none
  const std::filesystem::path file = dir / name;
  // When both directories are the same one, old and new name the same file, so there is nothing to
  // move.
  if (std::filesystem::equivalent(old.parent_path(), dir, ec)) return file;
  if (!std::filesystem::exists(old, ec) || std::filesystem::exists(file, ec)) return file;
  // An older version's log: the copy holding the data directory may be appending to it.
  if (DataDir::heldByAnotherCopy()) return old;
  std::filesystem::rename(old, file, ec);
  if (ec) return old;
  logInfo("Analytics log moved from {} to {}", old.string(), file.string());
  return file;
}

}  // namespace engine
