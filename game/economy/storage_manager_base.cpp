/*
 * Toggles go through PrefsBool and collectables go as plain integers, each under its own key;
 * nothing is cached, so a write shows in the next read.
 */
#include "game/economy/storage_manager_base.h"

#include "game/core/platform.h"
#include "game/economy/prefs_bool.h"

namespace game {

bool StorageManagerBase::AudioDataBase::IsOn() const {
  return Extensions::PrefsBool::GetBool(m_SavingName, true);
}

// Writes first, so a listener that calls IsOn() during the event reads the new value.
void StorageManagerBase::AudioDataBase::setIsOn(bool value) {
  Extensions::PrefsBool::SetBool(m_SavingName, value);
  onValueChanged.raise();
}

int StorageManagerBase::GetCollectable(eCollectable collectable) {
  return engine::Prefs::getInt(collectableName(collectable), 0);
}

void StorageManagerBase::SetCollectable(eCollectable collectable, int amount) {
  engine::Prefs::setInt(collectableName(collectable), amount);
}

}  // namespace game
