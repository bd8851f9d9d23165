/*
 * Pairs two buttons with a countdown, where running out of time counts as a refusal. The
 * overridden popup hooks find the parts, wire the buttons and hold them locked until the opening
 * has finished.
 */
#pragma once
// Offers to continue a failed level against a countdown; falls back to the failure popup.
#include "engine/tween/tween.h"
#include "game/ui/level_failed_timer.h"
#include "game/ui/popup_level_failed_base.h"

namespace game {

class Popup_LevelFailedWithContinue : public Popup_LevelFailedBase {
  ENGINE_COMPONENT(Popup_LevelFailedWithContinue, Popup_LevelFailedBase)

 public:
  void Close(bool closeInstantly) override;

  engine::Button* buttonContinue() const { return m_ButtonContinue.get(); }
  engine::Button* buttonNoThanks() const { return m_ButtonNoThanks.get(); }
  LevelFailedTimer* timer() const { return m_LevelFailedTimer.get(); }

 protected:
  void setRefs() override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onEndOpeningAnimation() override;

 private:
  // Starts the continue button's pulse on true and only resets it on false, so lock and pulse
  // change together.
  void setInteractable(bool value);
  void continueLevel();
  // Shared by the refusal button and the timer's run-out event.
  void chosedToFail();
  void resetPulse();

  engine::Ref<engine::Button> m_ButtonContinue;
  engine::Ref<engine::Button> m_ButtonNoThanks;
  engine::Ref<LevelFailedTimer> m_LevelFailedTimer;
  engine::Tween m_PunchTween;
};

}  // namespace game
