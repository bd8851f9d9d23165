#include "engine/platform/analytics.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/state_dir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// ISO 8601 UTC with milliseconds: 2026-12-22T21:06:00.123Z
std::string isoNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return fmt::format("{}.{:03}Z", buf, ms);
}

}  // namespace

Analytics& Analytics::instance() { return enginePart<Analytics>(); }

std::unique_ptr<EnginePart> Analytics::makePart() { return std::unique_ptr<EnginePart>(new Analytics()); }

Analytics::Analytics() { World::instance().addSubsystem(&frame_); }
Analytics::~Analytics() { World::instance().removeSubsystem(&frame_); }

int64_t Analytics::frameNow() const { return Time::frameCount(); }

void Analytics::addReadyListener(ReadyListener listener) {
  if (listener) readyListeners_.push_back(std::move(listener));
}

void Analytics::initialize() {
  if (initialized_) return;
  initialized_ = true;
  initFrame_ = frameNow();
  logInfo("Analytics initialised");
}

void Analytics::tick() {
  if (!initialized_ || (ready_ && readyListeners_.empty())) return;
  if (!ready_) {
    if (frameNow() <= initFrame_) return;
    ready_ = true;
  }
  // Listeners run once each; one added by a listener waits for the next frame.
  std::vector<ReadyListener> due;
  due.swap(readyListeners_);
  for (ReadyListener& l : due) l();
}

void Analytics::levelStarted(int64_t level) { notify(Notification::LevelStarted, level); }
void Analytics::levelCompleted(int64_t level) { notify(Notification::LevelCompleted, level); }
void Analytics::levelFailed(int64_t level) { notify(Notification::LevelFailed, level); }

void Analytics::addNotificationListener(NotificationListener listener) {
  if (listener) notificationListeners_.push_back(std::move(listener));
}

const char* Analytics::name(Notification n) {
  switch (n) {
    case Notification::LevelStarted: return "levelStarted";
    case Notification::LevelCompleted: return "levelCompleted";
    case Notification::LevelFailed: return "levelFailed";
  }
  return "?";
}

void Analytics::notify(Notification n, int64_t level) {
  nlohmann::json line = {{"event", name(n)}, {"level", level}, {"time", isoNow()}, {"frame", frameNow()}};
  const std::filesystem::path file = StateDir::logFile(fileName());
  FileStatus st = AtomicFile::append(file, line.dump() + "\n");
  if (!st) logError("Analytics event {} for level {} not logged ({})", name(n), level, st.error);
  // A copy, so an observer may add observers without invalidating the walk.
  std::vector<NotificationListener> observers = notificationListeners_;
  for (NotificationListener& l : observers) l(n, level);
}

void Analytics::reset() {
  initialized_ = false;
  ready_ = false;
  initFrame_ = 0;
  readyListeners_.clear();
  notificationListeners_.clear();
}

}  // namespace engine
