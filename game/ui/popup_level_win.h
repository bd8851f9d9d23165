/*
 * Holds the next-level button and the endless pulse on its rectangle; the hooks start the pulse
 * after the opening and stop it on disable.
 */
#pragma once
// Offers the next level.
#include "engine/tween/tween.h"
#include "game/ui/popup_base.h"

namespace game {

class Popup_LevelWin : public PopupBase {
  ENGINE_COMPONENT(Popup_LevelWin, PopupBase)

 public:
  engine::Button* buttonNextLevel() const { return m_ButtonNextLevel.get(); }

 protected:
  void setRefs() override;
  void awake() override;
  void onDisable() override;
  void onEndOpeningAnimation() override;

 private:
  void nextLevel();
  void resetPulse();

  engine::Ref<engine::Button> m_ButtonNextLevel;
  // Taken from the object of m_ButtonNextLevel; null when that button is not found.
  engine::Ref<engine::RectTransform> m_ButtonRect;
  engine::Tween m_PunchTween;
};

}  // namespace game
