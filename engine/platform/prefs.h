#pragma once
// The key-value preferences store of integers: prefs.json in the data directory.
// Loaded lazily on first use; every write goes to disk atomically. A file that is not a JSON
// object is moved aside and the game runs on defaults; a key whose value is not an integer reads
// as absent (one warning) while the other keys keep theirs. A file that cannot be read, or a data
// directory held by another running copy, is left alone: the game plays without saving. A failed
// write keeps the value in memory.
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

struct EnginePart;

class Prefs {
 public:
  static bool hasKey(std::string_view key);
  static int getInt(std::string_view key, int defaultValue = 0);
  static void setInt(std::string_view key, int value);
  static void deleteKey(std::string_view key);
  static void deleteAll();

  // Forgets what is in memory; the next access loads the file again (tests, --data-dir).
  static void reload();
  static std::filesystem::path filePath();
  // False after a write that did not reach the disk, until the next write that does.
  static bool lastWriteSucceeded();
  // False when this run keeps every change in memory (see above).
  static bool savesToDisk();

  static std::unique_ptr<EnginePart> makeStore();  // the engine owns the store
};

}  // namespace engine
