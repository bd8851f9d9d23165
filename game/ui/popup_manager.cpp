#include "game/ui/popup_manager.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"
#include "game/ui/popup_level_start.h"

namespace game {

ENGINE_REGISTER(PopupManager, "PopupManager") {
  t.field("m_Popups", static_cast<std::vector<engine::Ref<PopupBase>> PopupManager::*>(
                          &PopupManager::m_Popups));
}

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
