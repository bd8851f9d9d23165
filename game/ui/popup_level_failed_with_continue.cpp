/*
 * Runs the choice between continuing a failed level and giving up. Both buttons stay locked until
 * the opening animation ends; then they unlock, the continue button pulses and the countdown
 * starts. Continuing tells the game manager and closes the popup, while the refusal button and the
 * countdown running out share one path that stops the timer, closes instantly and opens the plain
 * failure popup.
 */
#include "game/ui/popup_level_failed_with_continue.h"

#include "game/core/extensions/button_extension.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/ui/popup_level_failed.h"
#include "game/ui/popup_manager.h"
#include "game/ui/pulse.h"

namespace game {

namespace {
const PunchSettings kContinuePulse{{0.025f, 0.025f, 0.025f}, 1.0f, 1, 1.0f};
}

void Popup_LevelFailedWithContinue::setRefs() {
  PopupBase::setRefs();
  using Extensions::FindingChildExtension;
  m_ButtonContinue =
      FindingChildExtension::FindDeepChild<engine::Button>(&transform(), "Button_Continue");
  m_ButtonNoThanks =
      FindingChildExtension::FindDeepChild<engine::Button>(&transform(), "Button_NoThanks");
  m_LevelFailedTimer = gameObject()->getComponentInChildren<LevelFailedTimer>(true);
}

void Popup_LevelFailedWithContinue::awake() {
  Popup_LevelFailedBase::awake();
  Extensions::ButtonExtension::Set(m_ButtonContinue.get(), this,
                                   &Popup_LevelFailedWithContinue::continueLevel);
  Extensions::ButtonExtension::Set(m_ButtonNoThanks.get(), this,
                                   &Popup_LevelFailedWithContinue::chosedToFail);
}

void Popup_LevelFailedWithContinue::onEnable() {
  Popup_LevelFailedBase::onEnable();
  // Locks both buttons for the opening, so a tap cannot choose before onEndOpeningAnimation
  // unlocks them.
  setInteractable(false);
  if (LevelFailedTimer* timer = m_LevelFailedTimer.get())
    timer->onTimeRunOut.add(this, &Popup_LevelFailedWithContinue::chosedToFail);
}

void Popup_LevelFailedWithContinue::onDisable() {
  Popup_LevelFailedBase::onDisable();
  resetPulse();
  // Pairs with the add in onEnable, so the popup listens to the timer only while enabled.
  if (LevelFailedTimer* timer = m_LevelFailedTimer.get())
    timer->onTimeRunOut.remove(this, &Popup_LevelFailedWithContinue::chosedToFail);
}

void Popup_LevelFailedWithContinue::resetPulse() {
  game::resetPulse(m_PunchTween, m_ButtonContinue ? &m_ButtonContinue->transform() : nullptr);
}

void Popup_LevelFailedWithContinue::setInteractable(bool value) {
  if (engine::Button* b = m_ButtonContinue.get()) b->setInteractable(value);
  if (engine::Button* b = m_ButtonNoThanks.get()) b->setInteractable(value);
  // Runs for both values, so a repeated unlock replaces the running pulse instead of stacking a
  // second one on the same scale.
  resetPulse();
  if (value)
    m_PunchTween =
        punchScale(m_ButtonContinue ? &m_ButtonContinue->transform() : nullptr, kContinuePulse, -1);
}

void Popup_LevelFailedWithContinue::onEndOpeningAnimation() {
  Popup_LevelFailedBase::onEndOpeningAnimation();
  setInteractable(true);
  if (LevelFailedTimer* timer = m_LevelFailedTimer.get()) timer->StartTimer();
}

void Popup_LevelFailedWithContinue::continueLevel() {
  if (GameManager* gm = gameManager()) gm->LevelContinued();
  Close(false);
}

void Popup_LevelFailedWithContinue::chosedToFail() {
  // The refusal button gets here with the countdown still running, so it is stopped before the
  // popup closes.
  if (LevelFailedTimer* timer = m_LevelFailedTimer.get()) timer->StopTimer();
  Close(true);
  if (PopupManager* pm = PopupManager::Instance()) pm->Open<Popup_LevelFailed>();
}

void Popup_LevelFailedWithContinue::Close(bool closeInstantly) {
  PopupBase::Close(closeInstantly);
  // Locks the buttons again, so a second tap during a closing fade cannot choose twice; this also
  // ends the pulse.
  setInteractable(false);
}

}  // namespace game
