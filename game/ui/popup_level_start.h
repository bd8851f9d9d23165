#pragma once
// Waits for the first press anywhere, fades away, then starts the level.
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "game/ui/popup_base.h"

class Popup_LevelStart : public PopupBase {
  ENGINE_COMPONENT(Popup_LevelStart, PopupBase)

 public:
  void Open() override;

 protected:
  void setRefs() override;
  void onEndClosingAnimation() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void showTapButton();
  void onInputDown(glm::vec2 position);
  void resetPulse();

  engine::Ref<engine::RectTransform> m_ButtonRect;
  engine::Ref<engine::GameObject> m_TextDisplay;
  engine::Tween m_PunchingTween;
};
