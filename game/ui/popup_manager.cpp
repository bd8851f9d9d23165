#include "game/ui/popup_manager.h"

#include "game/core/game_manager.h"
#include "game/ui/popup_level_start.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(PopupManager, "PopupManager") {
  t.field("m_Popups", static_cast<std::vector<engine::Ref<PopupBase>> PopupManager::*>(&PopupManager::m_Popups));
}

void PopupManager::onEnable() {
  PopupManagerBase::onEnable();
  GameManager::onLevelLoaded.add(this, &PopupManager::openStartPopup);
}

void PopupManager::onDisable() {
  PopupManagerBase::onDisable();
  GameManager::onLevelLoaded.remove(this, &PopupManager::openStartPopup);
}

void PopupManager::openStartPopup(int) { Open<Popup_LevelStart>(); }
