/*
 * Ties the toggle to the stored sound setting; without storage, taps change nothing.
 */
#include "game/ui/sound_item.h"

#include "game/economy/storage_manager.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(SoundItem, "SoundItem") {}

StorageManagerBase::AudioDataBase* SoundItem::m_AudioData() const {
  StorageManager* storage = StorageManager::Instance();
  return storage ? &storage->Sound() : nullptr;
}
