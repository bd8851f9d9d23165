#include "engine/platform/prefs.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace engine {
namespace {

struct Store {
  bool loaded = false;
  uint64_t dirGeneration = 0;
  // A damaged file that could not be moved aside must not be overwritten, so writes stay in memory.
  bool writesBlocked = false;
  bool lastWriteOk = true;
  std::map<std::string, int, std::less<>> values;
};

Store& store() {
  static Store s;
  return s;
}

// Parses the file's text; on failure says why.
std::optional<std::map<std::string, int, std::less<>>> parse(const std::string& text, std::string& why) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    why = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, int, std::less<>> out;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::json& v = it.value();
    bool fits = false;
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        fits = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
      } else {
        int64_t n = v.get<int64_t>();
        fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
      }
    }
    if (!fits) {
      why = "the value of \"" + it.key() + "\" is not a 32-bit integer";
      return std::nullopt;
    }
    out.emplace(it.key(), v.get<int>());
  }
  return out;
}

void load(Store& s) {
  s = Store{};
  s.loaded = true;
  s.dirGeneration = DataDir::generation();
  const std::filesystem::path file = Prefs::filePath();
  AtomicFile::removeStaleTemporaries(file);

  FileContents read = AtomicFile::read(file);
  if (read.outcome == ReadOutcome::Missing) return;  // first run
  std::string why;
  if (read.outcome == ReadOutcome::Ok) {
    if (auto values = parse(read.data, why)) {
      s.values = std::move(*values);
      return;
    }
  } else {
    why = read.error;
  }

  std::filesystem::path aside;
  FileStatus moved = AtomicFile::moveAside(file, std::time(nullptr), aside);
  if (moved) {
    logError("Preferences file {} is unreadable ({}); moved it aside to {} and starting on defaults",
             file.string(), why, aside.string());
  } else {
    s.writesBlocked = true;
    logError("Preferences file {} is unreadable ({}) and could not be moved aside ({}); starting on "
             "defaults and keeping changes in memory only",
             file.string(), why, moved.error);
  }
}

Store& loaded() {
  Store& s = store();
  if (!s.loaded || s.dirGeneration != DataDir::generation()) load(s);
  return s;
}

void save(Store& s) {
  if (s.writesBlocked) {
    s.lastWriteOk = false;
    logError("Preferences not saved: the damaged file {} is still in the way", Prefs::filePath().string());
    return;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : s.values) doc[key] = value;
  // Keys come from game code; a stray invalid UTF-8 byte must not make dump() throw.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  FileStatus st = AtomicFile::write(Prefs::filePath(), text);
  s.lastWriteOk = st.ok;
  if (!st) logError("Preferences not saved ({}); the value is kept for this run", st.error);
}

}  // namespace

std::filesystem::path Prefs::filePath() { return DataDir::path() / "prefs.json"; }

bool Prefs::hasKey(std::string_view key) {
  const Store& s = loaded();
  return s.values.find(key) != s.values.end();
}

int Prefs::getInt(std::string_view key, int defaultValue) {
  const Store& s = loaded();
  auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
  Store& s = loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) s.values.emplace(std::string(key), value);
  else it->second = value;
  save(s);
}

void Prefs::deleteKey(std::string_view key) {
  Store& s = loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  save(s);
}

void Prefs::deleteAll() {
  Store& s = loaded();
  s.values.clear();
  save(s);
}

void Prefs::reload() { store().loaded = false; }

bool Prefs::lastWriteSucceeded() { return loaded().lastWriteOk; }

}  // namespace engine
