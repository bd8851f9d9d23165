#pragma once
// The haptic feedback service: typed pulses, only while the vibration toggle is on.
#include "engine/platform/haptics.h"
#include "game/core/singleton.h"

namespace game {

class HapticManager : public Singleton<HapticManager> {
  ENGINE_COMPONENT(HapticManager, Singleton<HapticManager>)

 public:
  void Haptic(engine::HapticPattern i_Haptic, bool defaultToRegularVibrate,
              bool allowVibrationOnLegacyDevices);
  // One plain device vibration.
  void DummyFunction();
};

}  // namespace game
