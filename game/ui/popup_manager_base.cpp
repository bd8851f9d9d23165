/*
 * Collects the popups below its object and opens or closes them by type. Both calls look the popup
 * up through getPopup, and a game reset closes every listed popup.
 */
#include "game/ui/popup_manager_base.h"

#include "game/core/game_manager.h"

namespace game {

void PopupManagerBase::setRefs() {
  // Emptied first, so a second call does not list the popups twice.
  m_Popups.clear();
  for (PopupBase* p : gameObject()->getComponentsInChildren<PopupBase>(true))
    m_Popups.emplace_back(p);
}

void PopupManagerBase::onEnable() {
  Singleton::onEnable();
  m_Subscriptions.add(GameManager::onGameReset, this, &PopupManagerBase::hideAll);
}

void PopupManagerBase::onDisable() {
  Singleton::onDisable();
  m_Subscriptions.clear();
}

PopupBase* PopupManagerBase::getPopup(const engine::TypeInfo& popupClass) const {
  // Types are compared by address, so a derived popup does not match a request for its base; of
  // two popups with the same class, the first in the list wins.
  for (const auto& ref : m_Popups)
    if (PopupBase* p = ref.get(); p && &p->type() == &popupClass) return p;
  engine::logError("There isn't {}!", popupClass.name);
  return nullptr;
}

void PopupManagerBase::Open(const engine::TypeInfo& popupClass) {
  if (PopupBase* p = getPopup(popupClass)) p->Open();
}

void PopupManagerBase::Close(const engine::TypeInfo& popupClass) {
  if (PopupBase* p = getPopup(popupClass)) p->Close(false);
}

void PopupManagerBase::hideAll() {
  // A copy: closing hooks may open popups (the registry itself does not change).
  auto popups = m_Popups;
  for (const auto& ref : popups)
    if (PopupBase* p = ref.get()) p->Close(true);
}

}  // namespace game
