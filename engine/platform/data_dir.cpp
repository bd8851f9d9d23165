#include "engine/platform/data_dir.h"

#include "engine/core/log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

std::optional<std::filesystem::path> g_override;
std::filesystem::path g_resolved;
bool g_ready = false;
uint64_t g_generation = 0;

const char* homeFromPasswd() {
  const passwd* pw = getpwuid(getuid());
  return pw ? pw->pw_dir : nullptr;
}

}  // namespace

std::filesystem::path DataDir::resolveDefault(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome) {
    std::filesystem::path xdg(xdgDataHome);
    if (xdg.is_absolute()) return xdg / "gripdunk";
  }
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "gripdunk";
  // No home at all (a stripped-down service account): keep the data beside the working dir.
  return std::filesystem::path("gripdunk-data");
}

const std::filesystem::path& DataDir::path() {
  if (g_ready) return g_resolved;
  if (g_override) {
    g_resolved = *g_override;
  } else {
    const char* home = std::getenv("HOME");
    g_resolved = resolveDefault(std::getenv("XDG_DATA_HOME"), (home && *home) ? home : homeFromPasswd());
  }
  std::error_code ec;
  std::filesystem::create_directories(g_resolved, ec);
  if (ec) logError("Data directory {} could not be created: {}", g_resolved.string(), ec.message());
  g_ready = true;
  return g_resolved;
}

void DataDir::set(const std::filesystem::path& dir) {
  if (dir.empty()) g_override.reset();
  else g_override = dir;
  g_ready = false;
  ++g_generation;
}

void DataDir::reset() { set({}); }

uint64_t DataDir::generation() { return g_generation; }

}  // namespace engine
