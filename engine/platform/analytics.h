#pragma once
// Stand-in for the publisher's analytics SDK. Like a real SDK it answers initialisation
// asynchronously: the ready listeners run on the frame after initialize(). Level
// notifications are appended as JSON lines to analytics.jsonl in the state directory
// (StateDir; with --data-dir, in that directory).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/engine_part.h"
#include "engine/core/world.h"

namespace engine {

class Analytics final : public EnginePart {
 public:
  enum class Notification { LevelStarted, LevelCompleted, LevelFailed };
  using ReadyListener = std::function<void()>;
  using NotificationListener = std::function<void(Notification, int64_t level)>;

  // The SDK's API object.
  static constexpr PartId kPart = PartId::Analytics;
  static Analytics& instance();
  static std::unique_ptr<EnginePart> makePart();
  ~Analytics() override;

  void addReadyListener(ReadyListener listener);
  // No settings: the stand-in has nothing to configure. A second call is ignored.
  void initialize();
  bool isInitialized() const { return m_Initialized; }
  bool isReady() const { return m_Ready; }

  // Per frame (its World subsystem calls it after the frame's updates): delivers the ready signal
  // once a frame has passed since initialize(), and to listeners added after that on the next
  // frame.
  void tick();

  void levelStarted(int64_t level);
  void levelCompleted(int64_t level);
  void levelFailed(int64_t level);

  // Observers of the notifications (the state log of headless runs).
  void addNotificationListener(NotificationListener listener);

  static const char* name(Notification n);  // "levelStarted", ...
  static std::string_view fileName() { return "analytics.jsonl"; }

  // Back to the state before initialize(), listeners dropped (tests, world reset).
  void reset();

 private:
  Analytics();
  void notify(Notification n, int64_t level);
  int64_t frameNow() const;

  bool m_Initialized = false;
  bool m_Ready = false;
  int64_t m_InitFrame = 0;
  std::vector<ReadyListener> m_ReadyListeners;
  std::vector<NotificationListener> m_NotificationListeners;
  std::filesystem::path m_FileDir, m_File;  // the log's data directory and file, kept between lines

  struct Frame final : Subsystem {
    SubsystemSlot slot() const override { return SubsystemSlot::Analytics; }
    void postUpdate() override { Analytics::instance().tick(); }
    void onReset() override { Analytics::instance().reset(); }
  } m_Frame;
};

}  // namespace engine
