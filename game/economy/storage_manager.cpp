/*
 * Passes the coin amount on to the collectables and keeps each opened seedbed as a boolean under
 * its bare id, so ids must differ from the other keys in the store.
 */
#include "game/economy/storage_manager.h"

#include "game/economy/prefs_bool.h"

namespace game {

engine::Event<> StorageManager::onCoinsAmountChanged;

// A saver that is already set is kept.
void StorageManager::resolveReferences() {
  if (!m_Saver) m_Saver = gameObject()->getComponent<JsonSaver>();
}

void StorageManager::setCoinsAmount(int value) {
  onCoinsAmountChanged.raise();
  SetCollectable(eCollectable::Coin, value);
}

void StorageManager::SaveSeedbed(const std::string& id) {
  Extensions::PrefsBool::SetBool(id, true);
}

bool StorageManager::IsOpen(const std::string& id) {
  return Extensions::PrefsBool::GetBool(id, false);
}

}  // namespace game
