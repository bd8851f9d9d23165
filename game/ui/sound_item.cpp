#include "game/ui/sound_item.h"

#include "engine/core/reflect.h"
#include "game/economy/storage_manager.h"

namespace game {

ENGINE_REGISTER(SoundItem, "SoundItem") {}

StorageManagerBase::AudioDataBase* SoundItem::m_AudioData() const {
  StorageManager* storage = StorageManager::Instance();
  return storage ? &storage->Sound() : nullptr;
}

}  // namespace game
