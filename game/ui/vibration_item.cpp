/*
 * Points the base settings toggle at the storage manager's vibration record, or at null without a
 * manager.
 */
#include "game/ui/vibration_item.h"

#include "game/economy/storage_manager.h"

namespace game {

StorageManagerBase::AudioDataBase* VibrationItem::m_AudioData() const {
  StorageManager* storage = StorageManager::Instance();
  return storage ? &storage->Vibration() : nullptr;
}

}  // namespace game
