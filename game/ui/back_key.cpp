/*
 * Polls two keys as one and turns a press into closing the settings popup, reporting back whether
 * there was anything to close.
 */
#include "game/ui/back_key.h"

#include "engine/input/input.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_settings.h"

namespace game {

bool BackKey::pressed() {
  return engine::Input::getKeyDown(engine::Key::Back) ||
         engine::Input::getKeyDown(engine::Key::Escape);
}

bool BackKey::handle() {
  if (PopupManager::IsInstanceNull()) return false;
  PopupManager* popups = PopupManager::Instance();
  PopupBase* settings = popups->getPopup(Popup_Settings::staticType());
  // An active object counts as open, so a popup still fading out also uses up the press.
  if (!settings || !settings->gameObject()->activeInHierarchy()) return false;
  popups->Close<Popup_Settings>();
  return true;
}

}  // namespace game
