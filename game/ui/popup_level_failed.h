/*
 * Holds the restart button, its rectangle and a pulse tween for a popup whose hooks follow the
 * PopupBase life cycle, from finding references to the end of the opening animation.
 */
#pragma once
// Offers a restart of the same level.
#include "engine/tween/tween.h"
#include "game/ui/popup_level_failed_base.h"

namespace game {

class Popup_LevelFailed : public Popup_LevelFailedBase {
  ENGINE_COMPONENT(Popup_LevelFailed, Popup_LevelFailedBase)

 public:
  // Null while the reference is unset, so callers check it before use.
  engine::Button* tapToRestart() const { return m_TapToRestart.get(); }

 protected:
  void setRefs() override;
  void awake() override;
  void onDisable() override;
  void onEndOpeningAnimation() override;

 private:
  void onTap();
  void resetPulse();

  engine::Ref<engine::Button> m_TapToRestart;
  engine::Ref<engine::RectTransform> m_ButtonRect;
  engine::Tween m_PunchTween;
};

}  // namespace game
