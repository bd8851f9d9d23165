#include "engine/platform/data_dir.h"

#include "engine/platform/web_page.h"

#include "engine/core/engine_part.h"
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

struct State final : EnginePart {
  static constexpr PartId kPart = PartId::DataDir;
  std::optional<std::filesystem::path> override;
  std::filesystem::path resolved;
  bool ready = false;
  uint64_t generation = 0;
  int lockFd = -1;
  bool heldElsewhere = false;

  ~State() override { releaseLock(); }
  void releaseLock() {
    if (lockFd >= 0) ::close(lockFd);  // closing drops the flock
    lockFd = -1;
    heldElsewhere = false;
  }
};

State& state() { return enginePart<State>(); }

void takeLock(State& s, const std::filesystem::path& dir) {
  s.releaseLock();
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // no directory: the files inside fail on their own
  // In a browser each tab runs a copy of its own over the one IndexedDB store, which no flock
  // guards: the page holds a Web Lock for the saves instead, and a tab without it is a second copy.
  const bool otherTab = WebPage::savesHeldElsewhere();
  if (!otherTab && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    s.lockFd = fd;
    return;
  }
  const int err = otherTab ? EWOULDBLOCK : errno;
  ::close(fd);
  if (err == EWOULDBLOCK) {
    s.heldElsewhere = true;
    logWarning(
        "Another copy of the game is using the data directory {}; this one plays without saving",
        dir.string());
  } else {
    // A file system without locks: carry on unguarded rather than refuse to save at all.
    logWarning(
        "Data directory {} cannot be locked ({}); two copies of the game would overwrite each "
        "other",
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
  State& s = state();
  if (s.ready) return s.resolved;
  if (s.override) {
    s.resolved = *s.override;
  } else {
    const char* home = std::getenv("HOME");
    s.resolved =
        resolveDefault(std::getenv("XDG_DATA_HOME"), (home && *home) ? home : homeFromPasswd());
  }
  std::error_code ec;
  std::filesystem::create_directories(s.resolved, ec);
  if (ec)
    logError("Data directory {} could not be created: {}", s.resolved.string(), ec.message());
  else
    takeLock(s, s.resolved);
  s.ready = true;
  return s.resolved;
}

void DataDir::set(const std::filesystem::path& dir) {
  State& s = state();
  if (dir.empty())
    s.override.reset();
  else
    s.override = dir;
  s.ready = false;
  s.releaseLock();
  ++s.generation;
}

bool DataDir::heldByAnotherCopy() {
  path();
  return state().heldElsewhere;
}

bool DataDir::isReservedName(std::string_view fileName) {
  // Compared without case: on a case-blind file system "PREFS.JSON" is the same file.
  std::string lower(fileName);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view own : {"prefs.json", "analytics.jsonl"}) {
    std::string_view n = lower;
    if (!n.empty() && n[0] == '.') n.remove_prefix(1);  // ".prefs.json.tmp-XXXXXX"
    // The file itself, or a name made from it: "prefs.json.corrupt-...", ".prefs.json.tmp-...".
    if (n.substr(0, own.size()) == own && (n.size() == own.size() || n[own.size()] == '.'))
      return true;
  }
  return false;
}

void DataDir::reset() { set({}); }

bool DataDir::overridden() { return state().override.has_value(); }

uint64_t DataDir::generation() { return state().generation; }

std::unique_ptr<EnginePart> DataDir::makeState() { return std::make_unique<State>(); }

}  // namespace engine
