#include "engine/platform/analytics.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/state_dir.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <iterator>

namespace engine {
namespace {

// ISO 8601 UTC with milliseconds: 2026-12-22T21:06:00.123Z, into `out`.
void isoNow(char (&out)[40]) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  *fmt::format_to_n(out, sizeof out - 1, "{}.{:03}Z", buf, ms).out = '\0';
}

}  // namespace

Analytics& Analytics::instance() { return enginePart<Analytics>(); }

std::unique_ptr<EnginePart> Analytics::makePart() {
  return std::unique_ptr<EnginePart>(new Analytics());
}

Analytics::Analytics() { World::instance().addSubsystem(&m_Frame); }
Analytics::~Analytics() { World::instance().removeSubsystem(&m_Frame); }

int64_t Analytics::frameNow() const { return Time::frameCount(); }

void Analytics::addReadyListener(ReadyListener listener) {
  if (listener) m_ReadyListeners.push_back(std::move(listener));
}

void Analytics::initialize() {
  if (m_Initialized) return;
  m_Initialized = true;
  m_InitFrame = frameNow();
  logInfo("Analytics initialised");
}

void Analytics::tick() {
  if (!m_Initialized || (m_Ready && m_ReadyListeners.empty())) return;
  if (!m_Ready) {
    if (frameNow() <= m_InitFrame) return;
    m_Ready = true;
  }
  // Listeners run once each; one added by a listener waits for the next frame.
  std::vector<ReadyListener> due;
  due.swap(m_ReadyListeners);
  for (ReadyListener& l : due) l();
}

void Analytics::levelStarted(int64_t level) { notify(Notification::LevelStarted, level); }
void Analytics::levelCompleted(int64_t level) { notify(Notification::LevelCompleted, level); }
void Analytics::levelFailed(int64_t level) { notify(Notification::LevelFailed, level); }

void Analytics::addNotificationListener(NotificationListener listener) {
  if (listener) m_NotificationListeners.push_back(std::move(listener));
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
  // The line is what nlohmann-json wrote for these four (its keys sorted, no value needing an
  // escape), built in a buffer on the stack; the log's path is kept while the data directory
  // stays. A level's start and end then cost no heap.
  char time[40];
  isoNow(time);
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line),
                 "{{\"event\":\"{}\",\"frame\":{},\"level\":{},\"time\":\"{}\"}}\n", name(n),
                 frameNow(), level, time);
  if (m_File.empty() || m_FileDir != DataDir::path()) {
    m_FileDir = DataDir::path();
    m_File = StateDir::logFile(fileName());
  }
  FileStatus st = AtomicFile::append(m_File, std::string_view(line.data(), line.size()));
  if (!st) m_File.clear();  // looked up again next time (its folder may have been removed)
  if (!st) logError("Analytics event {} for level {} not logged ({})", name(n), level, st.error);
  // A copy, so an observer may add observers without invalidating the walk.
  std::vector<NotificationListener> observers = m_NotificationListeners;
  for (NotificationListener& l : observers) l(n, level);
}

void Analytics::reset() {
  m_Initialized = false;
  m_Ready = false;
  m_InitFrame = 0;
  m_ReadyListeners.clear();
  m_NotificationListeners.clear();
}

}  // namespace engine
