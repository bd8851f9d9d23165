#include "engine/platform/data_dir.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

std::optional<std::filesystem::path> g_override;
std::filesystem::path g_resolved;
bool g_ready = false;
uint64_t g_generation = 0;
int g_lockFd = -1;
bool g_heldElsewhere = false;

void releaseLock() {
  if (g_lockFd >= 0) ::close(g_lockFd);  // closing drops the flock
  g_lockFd = -1;
  g_heldElsewhere = false;
}

void takeLock(const std::filesystem::path& dir) {
  releaseLock();
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // no directory: the files inside fail on their own
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    g_lockFd = fd;
    return;
  }
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) {
    g_heldElsewhere = true;
    logWarning("Another copy of the game is using the data directory {}; this one plays without saving",
               dir.string());
  } else {
    // A file system without locks: carry on unguarded rather than refuse to save at all.
    logWarning("Data directory {} cannot be locked ({}); two copies of the game would overwrite each other",
               dir.string(), std::strerror(err));
  }
}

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
  else takeLock(g_resolved);
  g_ready = true;
  return g_resolved;
}

void DataDir::set(const std::filesystem::path& dir) {
  if (dir.empty()) g_override.reset();
  else g_override = dir;
  g_ready = false;
  releaseLock();
  ++g_generation;
}

bool DataDir::heldByAnotherCopy() {
  path();
  return g_heldElsewhere;
}

bool DataDir::isReservedName(std::string_view fileName) {
  // Compared without case: on a case-blind file system "PREFS.JSON" is the same file.
  std::string lower(fileName);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view own : {"prefs.json", "analytics.jsonl"}) {
    std::string_view n = lower;
    if (!n.empty() && n[0] == '.') n.remove_prefix(1);  // ".prefs.json.tmp-XXXXXX"
    // The file itself, or a name made from it: "prefs.json.corrupt-...", ".prefs.json.tmp-...".
    if (n.substr(0, own.size()) == own && (n.size() == own.size() || n[own.size()] == '.')) return true;
  }
  return false;
}

void DataDir::reset() { set({}); }

uint64_t DataDir::generation() { return g_generation; }

}  // namespace engine
