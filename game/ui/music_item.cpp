/*
 * Supplies the music data from storage, or null while no storage manager exists.
 */
#include "game/ui/music_item.h"

#include "game/economy/storage_manager.h"

namespace game {

StorageManagerBase::AudioDataBase* MusicItem::m_AudioData() const {
  StorageManager* storage = StorageManager::Instance();
  return storage ? &storage->Music() : nullptr;
}

}  // namespace game
