/*
 * Adds a restart button to the base dialog: the end of the fade-in enables it and starts its
 * pulse, and a press asks the game manager to load the level. The pulse is kept in m_PunchTween,
 * which is reset before a new one starts and again on disabling.
 */
#include "game/ui/popup_level_failed.h"

#include "game/core/extensions/button_extension.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/ui/pulse.h"

namespace game {

namespace {
const PunchSettings kFailedPulse{{0.05f, 0.05f, 0.05f}, 1.5f, 2, 1.0f};
}

void Popup_LevelFailed::setRefs() {
  PopupBase::setRefs();
  m_TapToRestart = Extensions::FindingChildExtension::FindDeepChild<engine::Button>(
      &transform(), "Button_TapToRestart");
  // Emptied first, so that a lookup that fails leaves no rect from an earlier call.
  m_ButtonRect.reset();
  if (engine::Button* b = m_TapToRestart.get())
    if (engine::Transform* first = b->transform().child(0))
      m_ButtonRect = first->gameObject()->getComponent<engine::RectTransform>();
}

void Popup_LevelFailed::awake() {
  Popup_LevelFailedBase::awake();
  Extensions::ButtonExtension::Set(m_TapToRestart.get(), this, &Popup_LevelFailed::onTap);
}

void Popup_LevelFailed::onDisable() {
  Popup_LevelFailedBase::onDisable();
  resetPulse();
}

void Popup_LevelFailed::resetPulse() {
  // The namespace is needed: the member of the same name would otherwise hide the free function.
  game::resetPulse(m_PunchTween, m_ButtonRect ? &m_ButtonRect->transform() : nullptr);
}

void Popup_LevelFailed::onEndOpeningAnimation() {
  Popup_LevelFailedBase::onEndOpeningAnimation();
  if (engine::Button* b = m_TapToRestart.get()) b->setInteractable(true);
  resetPulse();
  m_PunchTween = punchScale(m_ButtonRect ? &m_ButtonRect->transform() : nullptr, kFailedPulse, -1);
}

// One press only: the button stays off until the next fade-in has ended.
void Popup_LevelFailed::onTap() {
  if (engine::Button* b = m_TapToRestart.get()) b->setInteractable(false);
  if (GameManager* gm = gameManager()) gm->LoadLevel();
}

}  // namespace game
