#pragma once
// The platform services the game uses: preferences, the publisher SDK, the data directory.
//
// SHIM: until the engine's platform stand-ins are merged, memory-only substitutes with the same
// interface keep the game compiling and testable. The real headers replace them automatically.
#if __has_include("engine/platform/prefs.h")
#include "engine/platform/analytics.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#else
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefs {  // SHIM
 public:
  static bool hasKey(std::string_view key) { return map().count(std::string(key)) != 0; }
  static int getInt(std::string_view key, int defaultValue = 0) {
    auto it = map().find(std::string(key));
    return it == map().end() ? defaultValue : it->second;
  }
  static void setInt(std::string_view key, int value) { map()[std::string(key)] = value; }
  static void deleteKey(std::string_view key) { map().erase(std::string(key)); }
  static void deleteAll() { map().clear(); }
  static void reload() {}

 private:
  static std::map<std::string, int>& map() {
    static std::map<std::string, int> m;
    return m;
  }
};

class DataDir {  // SHIM
 public:
  static const std::filesystem::path& path() { return dir(); }
  static void set(const std::filesystem::path& d) { dir() = d; }
  static void reset() { dir() = std::filesystem::temp_directory_path() / "gripdunk"; }

 private:
  static std::filesystem::path& dir() {
    static std::filesystem::path p = std::filesystem::temp_directory_path() / "gripdunk";
    return p;
  }
};

struct FileStatus {  // SHIM
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};
enum class ReadOutcome { Ok, Missing, Failed };
struct FileContents {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::string data;
  std::string error;
};
class AtomicFile {  // SHIM: not crash-safe
 public:
  static FileStatus write(const std::filesystem::path& file, std::string_view contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return {false, "cannot open " + file.string()};
    out << contents;
    return {bool(out), out ? "" : "write failed"};
  }
  static FileContents read(const std::filesystem::path& file) {
    FileContents c;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return c;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      c.outcome = ReadOutcome::Failed;
      c.error = "cannot open";
      return c;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    c.outcome = ReadOutcome::Ok;
    c.data = ss.str();
    return c;
  }
};

class Analytics {  // SHIM
 public:
  enum class Notification { LevelStarted, LevelCompleted, LevelFailed };
  using ReadyListener = std::function<void()>;
  using NotificationListener = std::function<void(Notification, int64_t level)>;
  static Analytics& instance() {
    static Analytics a;
    return a;
  }
  void addReadyListener(ReadyListener l) { ready_.push_back(std::move(l)); }
  void initialize() { initialized_ = true; }
  bool isInitialized() const { return initialized_; }
  // The real SDK answers on the frame after initialisation; here the caller ticks it.
  void tick() {
    if (!initialized_ || readyRan_) return;
    readyRan_ = true;
    for (auto& l : ready_) l();
  }
  void levelStarted(int64_t level) { notify(Notification::LevelStarted, level); }
  void levelCompleted(int64_t level) { notify(Notification::LevelCompleted, level); }
  void levelFailed(int64_t level) { notify(Notification::LevelFailed, level); }
  void addNotificationListener(NotificationListener l) { listeners_.push_back(std::move(l)); }
  static const char* name(Notification n) {
    switch (n) {
      case Notification::LevelStarted: return "levelStarted";
      case Notification::LevelCompleted: return "levelCompleted";
      case Notification::LevelFailed: return "levelFailed";
    }
    return "";
  }
  void reset() { *this = Analytics(); }

 private:
  void notify(Notification n, int64_t level) {
    for (auto& l : listeners_) l(n, level);
  }
  bool initialized_ = false, readyRan_ = false;
  std::vector<ReadyListener> ready_;
  std::vector<NotificationListener> listeners_;
};

}  // namespace engine
#endif
