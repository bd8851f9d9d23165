#pragma once
// Waits for the first press anywhere, fades away, then starts the level. It names the level
// ("Level 12") from its opening, past the catalogue's end too.
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/ui/popup_base.h"

namespace game {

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
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void showTapButton();
  void onInputDown(glm::vec2 position);
  void resetPulse();

  engine::Ref<engine::RectTransform> m_ButtonRect;
  engine::Ref<engine::GameObject> m_TextDisplay;
  engine::Ref<engine::Text> m_LevelName;  // the first text below "LevelName"
  engine::Tween m_PunchingTween;
};

}  // namespace game
