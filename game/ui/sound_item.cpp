/*
 * Points the base settings toggle at the storage manager's sound record, or at null without a
 * manager.
 */
#include "game/ui/sound_item.h"

#include "game/economy/storage_manager.h"

namespace game {

StorageManagerBase::AudioDataBase* SoundItem::m_AudioData() const {
  StorageManager* storage = StorageManager::Instance();
  return storage ? &storage->Sound() : nullptr;
}

}  // namespace game
