#include "game/ui/restart_level_button.h"

#include "engine/core/game_object.h"
#include "game/core/extensions/button_extension.h"
#include "game/core/game_manager.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_settings.h"

namespace game {

void RestartLevelButton::resolveReferences() {
  m_Button = gameObject()->getComponent<engine::Button>();
}

void RestartLevelButton::awake() {
  Extensions::ButtonExtension::Set(m_Button.get(), this, &RestartLevelButton::onTap);
}

// The button block is switched on each time the popup has opened: a fresh tap each time.
void RestartLevelButton::onEnable() {
  if (engine::Button* b = m_Button.get()) b->setInteractable(true);
}

void RestartLevelButton::onTap() {
  // A second tap during the fade would start a second level change.
  if (engine::Button* b = m_Button.get()) b->setInteractable(false);
  if (PopupManager* popups = PopupManager::Instance()) popups->Close<Popup_Settings>();
  if (GameManager* gm = GameManager::Instance()) gm->restartLevel();
}

}  // namespace game
