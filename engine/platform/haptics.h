#pragma once
// The haptics facility: typed patterns and the plain vibration. Forwarded to SDL's rumble when
// a haptic device with rumble exists (the phone's vibrator on Android); otherwise each request
// is written to the log at info level. Every request is also recorded for tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct EnginePart;

enum class HapticPattern {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
};

struct HapticPulse {
  float strength;  // 0..1, SDL rumble strength
  uint32_t durationMs;
};

struct HapticCall {
  std::optional<HapticPattern> pattern;  // empty for the plain vibration
  bool defaultToRegularVibrate = false;
  bool allowVibrationOnLegacyDevices = false;
  int controllerIndex = -1;
  HapticPulse pulse{};
  bool deliveredToDevice = false;
};

class Haptics {
 public:
  static void haptic(HapticPattern pattern, bool defaultToRegularVibrate = false,
                     bool allowVibrationOnLegacyDevices = false, int controllerIndex = -1);
  // The device's plain vibration.
  static void vibrate();

  static HapticPulse pulseFor(HapticPattern pattern);
  static HapticPulse vibrationPulse();
  static const char* name(HapticPattern pattern);  // "selection", "rigid impact", ...

  // Headless runs never touch SDL's haptic subsystem.
  static void setDeviceEnabled(bool enabled);
  static bool hasDevice();
  static void shutdown();
  static std::unique_ptr<EnginePart> makeState();  // the engine owns the device and the record

  // The most recent requests (oldest first, capped so a long run does not grow without end).
  static const std::vector<HapticCall>& calls();
  static void clearCalls();

 private:
  static void play(HapticCall call);
};

}  // namespace engine
