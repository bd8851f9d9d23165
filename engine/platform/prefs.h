#pragma once
// The key-value preferences store of integers: prefs.json in the data directory.
// Loaded lazily on first use; every write goes to disk atomically. A damaged file is moved
// aside and the game runs on defaults; a failed write keeps the value in memory.
#include <filesystem>
#include <string_view>

namespace engine {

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
};

}  // namespace engine
