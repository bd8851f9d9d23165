/*
 * Drives the win popup: once the opening has finished, the next-level button becomes interactable
 * and starts pulsing, and a press asks the game manager to load a level. Disabling the popup ends
 * the pulse and restores the button's scale.
 */
#include "game/ui/popup_level_win.h"

#include "game/core/extensions/button_extension.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/ui/pulse.h"

namespace game {

namespace {
const PunchSettings kWinPulse{{0.05f, 0.05f, 0.05f}, 1.5f, 2, 1.0f};
}

void Popup_LevelWin::setRefs() {
  PopupBase::setRefs();
  m_ButtonNextLevel =
      Extensions::FindingChildExtension::FindDeepChild<engine::Button>(&transform(), "Button_Next");
  // Derived from the button, so a popup without "Button_Next" has no rectangle either, and the
  // pulse functions get a null target, which they accept.
  m_ButtonRect = m_ButtonNextLevel
                     ? m_ButtonNextLevel->gameObject()->getComponent<engine::RectTransform>()
                     : nullptr;
}

void Popup_LevelWin::awake() {
  PopupBase::awake();
  Extensions::ButtonExtension::Set(m_ButtonNextLevel.get(), this, &Popup_LevelWin::nextLevel);
}

void Popup_LevelWin::onDisable() {
  PopupBase::onDisable();
  resetPulse();
}

void Popup_LevelWin::resetPulse() {
  game::resetPulse(m_PunchTween, m_ButtonRect ? &m_ButtonRect->transform() : nullptr);
}

void Popup_LevelWin::onEndOpeningAnimation() {
  PopupBase::onEndOpeningAnimation();
  if (engine::Button* b = m_ButtonNextLevel.get()) b->setInteractable(true);
  // Ends any earlier pulse before its handle is overwritten below, since the new one loops until
  // it is reset.
  resetPulse();
  m_PunchTween = punchScale(m_ButtonRect ? &m_ButtonRect->transform() : nullptr, kWinPulse, -1);
}

// The button stays interactable: each press starts its own level change.
void Popup_LevelWin::nextLevel() {
  if (GameManager* gm = gameManager()) gm->LoadLevel();
}

}  // namespace game
