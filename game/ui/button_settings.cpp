/*
 * A tap runs whichever action is stored, and the popup's own open and close events, not the tap,
 * swap that action. The button is off from the tap until one of those events arrives, so a second
 * tap can't run the old action in between.
 */
#include "game/ui/button_settings.h"

#include "engine/core/game_object.h"
#include "game/core/extensions/button_extension.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_settings.h"

namespace game {

void ButtonSettings::resolveReferences() {
  m_Button = gameObject()->getComponentInChildren<engine::Button>(true);
}

void ButtonSettings::openPopup() {
  if (PopupManager* popups = PopupManager::Instance()) popups->Open<Popup_Settings>();
}

void ButtonSettings::closePopup() {
  if (PopupManager* popups = PopupManager::Instance()) popups->Close<Popup_Settings>();
}

void ButtonSettings::awake() {
  Extensions::ButtonExtension::Set(m_Button.get(), this, &ButtonSettings::onSettingTap);
}

void ButtonSettings::onEnable() {
  // Every enabling starts over with opening, whatever was stored before.
  onTapAction = &ButtonSettings::openPopup;
  m_Subscriptions.add(Popup_Settings::onOpen, this, &ButtonSettings::onOpen);
  m_Subscriptions.add(Popup_Settings::onClose, this, &ButtonSettings::onClose);
}

void ButtonSettings::onDisable() { m_Subscriptions.clear(); }

void ButtonSettings::onSettingTap() {
  // Turned off before the action runs, so that an event raised within the action can turn it on
  // again and have that last.
  if (engine::Button* b = m_Button.get()) b->setInteractable(false);
  if (onTapAction) onTapAction();
}

void ButtonSettings::onOpen() {
  if (engine::Button* b = m_Button.get()) b->setInteractable(true);
  onTapAction = &ButtonSettings::closePopup;
}

void ButtonSettings::onClose() {
  if (engine::Button* b = m_Button.get()) b->setInteractable(true);
  onTapAction = &ButtonSettings::openPopup;
}

}  // namespace game
