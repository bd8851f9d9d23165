/*
 * Opens the start popup each time a level has loaded, listening only while enabled; the number
 * passed with the event is ignored.
 */
#include "game/ui/popup_manager.h"

#include "game/core/game_manager.h"
#include "game/ui/popup_level_start.h"

namespace game {

void PopupManager::onEnable() {
  PopupManagerBase::onEnable();
  m_Subscriptions.add(GameManager::onLevelLoaded, this, &PopupManager::openStartPopup);
}

void PopupManager::onDisable() {
  PopupManagerBase::onDisable();
  m_Subscriptions.clear();
}

void PopupManager::openStartPopup(int) { Open<Popup_LevelStart>(); }

}  // namespace game
