#pragma once
// What every fuzz target shares: a scratch directory of its own, quiet logs, one engine for the
// whole run (on the scratch directory, never the user's data), and a clean world between inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/atomic_file.h"
#include "engine/runtime/engine.h"
#include "game/game_registration.h"

namespace fuzzsupport {

namespace detail {
inline std::filesystem::path& scratchPath() {
  static std::filesystem::path p;
  return p;
}
// A run that ends normally (its time is up, or -runs) leaves nothing behind in /dev/shm. A crash
// leaves its folder, with the files of the input, which helps more than it costs.
inline void removeScratch() {
  std::error_code ec;
  if (!scratchPath().empty()) std::filesystem::remove_all(scratchPath(), ec);
}
}  // namespace detail

inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    // In memory when we can: every save is fsynced, which on a disk would set the pace.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    auto d = base / ("gripdunk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    detail::scratchPath() = d;
    std::atexit(detail::removeScratch);
    engine::Log::setLevel(engine::LogLevel::Off);
    return d;
  }();
  // Made once, with the scratch directory, and kept for the process: the targets' inputs run in it.
  static engine::Engine* const running = [] {
    engine::EngineSettings settings;
    settings.dataDir = (dir / "idle").string();
    settings.registerTypes = &game::registerTypes;
    return new engine::Engine(settings);
  }();
  (void)running;
  return dir;
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  engine::AtomicFile::write(p, bytes);
}

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void resetWorld() {
  engine::World::instance().reset();
  engine::Content::clearCache();
}

}  // namespace fuzzsupport
