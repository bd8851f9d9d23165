#include "game/ui/music_item.h"

#include "engine/core/reflect.h"
#include "game/economy/storage_manager.h"

namespace game {

ENGINE_REGISTER(MusicItem, "MusicItem") {}

StorageManagerBase::AudioDataBase* MusicItem::m_AudioData() const {
  StorageManager* storage = StorageManager::Instance();
  return storage ? &storage->Music() : nullptr;
}

}  // namespace game
