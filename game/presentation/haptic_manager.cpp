/*
 * Forwards typed haptic requests to the engine, and silently drops them while the managers or the
 * storage are absent or the stored vibration toggle is off.
 */
#include "game/presentation/haptic_manager.h"

#include "game/core/managers.h"
#include "game/economy/storage_manager.h"

namespace game {

void HapticManager::Haptic(engine::HapticPattern i_Haptic, bool defaultToRegularVibrate,
                           bool allowVibrationOnLegacyDevices) {
  if (!Managers::Instance()) return;
  StorageManager* storage = StorageManager::Instance();
  if (!storage || !storage->Vibration().IsOn()) return;
  engine::Haptics::haptic(i_Haptic, defaultToRegularVibrate, allowVibrationOnLegacyDevices, -1);
}

void HapticManager::DummyFunction() { engine::Haptics::vibrate(); }

}  // namespace game
