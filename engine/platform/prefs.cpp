#include "engine/platform/prefs.h"

#include "engine/content/json_text.h"
#include "engine/core/engine_part.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/file_reader.h"

#include <nlohmann/json.hpp>

#include <charconv>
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
  // Writes stay in memory: a damaged file that could not be moved aside, a file that could not
  // be read (it may hold progress we cannot see), or another copy of the game holding the
  // directory. The reason was said once, at load.
  bool writesBlocked = false;
  bool lastWriteOk = true;
  // Each key with its value and its line of the file, but for the value ("  \"key\": "), made
  // when the key comes in: a save in play writes the lines into `text` and costs no heap.
  struct Value {
    int value = 0;
    std::string line;
  };
  std::map<std::string, Value, std::less<>> values;
  // Keys whose stored value is not a 32-bit integer: they read as absent, and are written back
  // as they were until the game sets or deletes them, so nothing in the file is lost. Each holds
  // its whole line of the file, as nlohmann-json writes it.
  std::map<std::string, std::string, std::less<>> foreign;
  std::string text;     // the file's text of the last save, its room kept for the next
  AtomicWriter writer;  // to prefs.json of the data directory loaded from
};

// What nlohmann-json writes for the object {key: value} with an indent of 2, without its
// first and last lines: the entry's line in the file. Keys come from game code; a stray invalid
// UTF-8 byte must not make dump() throw.
std::string entryLine(std::string_view key, const nlohmann::json& value) {
  nlohmann::json one = nlohmann::json::object();
  one[std::string(key)] = value;
  const std::string whole = one.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  return whole.substr(2, whole.size() - 4);  // "{\n" ... "\n}"
}

// The start of an integer's line: the same, up to the value.
std::string valueLine(std::string_view key) {
  return "  " +
         nlohmann::json(std::string(key))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         ": ";
}

// Room for the file's text from the load on: a handful of keys need far less.
constexpr size_t kTextRoom = 4096;

struct PrefsPart final : EnginePart {
  static constexpr PartId kPart = PartId::Prefs;
  Store store;
};

Store& store() { return enginePart<PrefsPart>().store; }

bool fitsInt(const nlohmann::json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned())
    return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  const int64_t n = v.get<int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Parses the file's text into the store; on a file that is not a JSON object says why.
bool parse(const std::string& text, Store& s, std::string& why) {
  nlohmann::json doc;
  if (!JsonText::parse(text, doc, why)) return false;
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  // Said once for the file, however many keys are odd: the first few are named.
  constexpr size_t kNamed = 3;
  std::string named;
  size_t odd = 0;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (fitsInt(it.value())) {
      s.values.emplace(it.key(), Store::Value{it.value().get<int>(), valueLine(it.key())});
      continue;
    }
    if (odd++ < kNamed) {
      std::string shown = it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
      const std::string key =
          nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      named += fmt::format("{}{} holds {}", named.empty() ? "" : ", ", key, shown);
    }
    s.foreign.emplace(it.key(), entryLine(it.key(), it.value()));
  }
  if (odd == 1) {
    logWarning("Preferences file {}: {}, not a 32-bit integer; it reads as the default",
               Prefs::filePath().string(), named);
  } else if (odd > 1) {
    logWarning(
        "Preferences file {}: {} keys hold values that are not 32-bit integers ({}{}); they read "
        "as their "
        "defaults",
        Prefs::filePath().string(), odd, named, odd > kNamed ? ", ..." : "");
  }
  return true;
}

void load(Store& s) {
  s = Store{};
  s.loaded = true;
  s.dirGeneration = DataDir::generation();
  const std::filesystem::path file = Prefs::filePath();
  s.writer.setTarget(file.string());
  s.text.reserve(kTextRoom);
  const bool shared = DataDir::heldByAnotherCopy();  // said by the data directory, once
  if (shared)
    s.writesBlocked = true;
  else
    AtomicFile::removeStaleTemporaries(file);

  FileContents read = AtomicFile::read(file, FileKind::Prefs);
  if (read.outcome == ReadOutcome::Missing) return;  // first run
  // Too large to be ours, or never ending (a FIFO, a device): damaged as a whole, like a file
  // that does not parse, so it is set aside and the game starts. Running out of memory says
  // nothing about the file, which may hold progress: that one is left alone, as below.
  const bool damaged =
      read.outcome == ReadOutcome::Failed &&
      (read.failure == ReadFailure::TooLarge || read.failure == ReadFailure::NotRegular);
  if (read.outcome == ReadOutcome::Failed && !damaged) {
    // Permission denied, a directory in the way, an I/O error: the file may hold progress, so
    // it is neither moved nor overwritten.
    s.writesBlocked = true;
    logError(
        "Preferences file {} cannot be read ({}); it is left alone and this run plays without "
        "saving",
        file.string(), read.error);
    return;
  }
  std::string why = damaged ? read.error : std::string();
  Store parsed;
  if (!damaged && parse(read.data, parsed, why)) {
    s.values = std::move(parsed.values);
    s.foreign = std::move(parsed.foreign);
    return;
  }
  if (shared) {
    logError(
        "Preferences file {} is damaged ({}); the other copy of the game owns it, so it is left "
        "alone",
        file.string(), why);
    return;
  }

  std::filesystem::path aside;
  FileStatus moved = AtomicFile::moveAside(file, std::time(nullptr), aside);
  if (moved) {
    logError(
        "Preferences file {} is unreadable ({}); moved it aside to {} and starting on defaults",
        file.string(), why, aside.string());
  } else {
    s.writesBlocked = true;
    logError(
        "Preferences file {} is unreadable ({}) and could not be moved aside ({}); starting on "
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
    // Said once when the file was loaded; every change is kept for this run only.
    s.lastWriteOk = false;
    return;
  }
  // The text nlohmann-json writes for the whole store (an indent of 2, keys sorted), put
  // together from the lines kept with the keys.
  std::string& text = s.text;
  text.clear();
  auto v = s.values.begin();
  auto f = s.foreign.begin();
  const bool empty = v == s.values.end() && f == s.foreign.end();
  text += empty ? "{}" : "{\n";
  for (bool first = true; v != s.values.end() || f != s.foreign.end(); first = false) {
    if (!first) text += ",\n";
    if (f == s.foreign.end() || (v != s.values.end() && v->first < f->first)) {
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, v->second.value).ptr;
      text += v->second.line;
      text.append(digits, end);
      ++v;
    } else {
      text += f->second;
      ++f;
    }
  }
  text += empty ? "\n" : "\n}\n";
  FileStatus st = s.writer.write(text);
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
  return it == s.values.end() ? defaultValue : it->second.value;
}

void Prefs::setInt(std::string_view key, int value) {
  Store& s = loaded();
  if (auto f = s.foreign.find(key); f != s.foreign.end()) s.foreign.erase(f);
  auto it = s.values.find(key);
  if (it == s.values.end())
    s.values.emplace(std::string(key), Store::Value{value, valueLine(key)});
  else
    it->second.value = value;
  save(s);
}

void Prefs::deleteKey(std::string_view key) {
  Store& s = loaded();
  auto it = s.values.find(key);
  auto f = s.foreign.find(key);
  if (it == s.values.end() && f == s.foreign.end()) return;
  if (it != s.values.end()) s.values.erase(it);
  if (f != s.foreign.end()) s.foreign.erase(f);
  save(s);
}

void Prefs::deleteAll() {
  Store& s = loaded();
  s.values.clear();
  s.foreign.clear();
  save(s);
}

void Prefs::reload() { store().loaded = false; }

std::unique_ptr<EnginePart> Prefs::makeStore() { return std::make_unique<PrefsPart>(); }

bool Prefs::lastWriteSucceeded() { return loaded().lastWriteOk; }

bool Prefs::savesToDisk() { return !loaded().writesBlocked; }

}  // namespace engine
