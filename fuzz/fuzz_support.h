#pragma once
// What every fuzz target shares: a scratch directory of its own, quiet logs, and a clean world
// between inputs.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/atomic_file.h"

namespace fuzzsupport {

inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    // In memory when we can: every save is fsynced, which on a disk would set the pace.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("gripdunk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    engine::Log::setLevel(engine::LogLevel::Off);
    return d;
  }();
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
