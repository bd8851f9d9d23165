#pragma once
// Waits for the first press anywhere once the figures hang ready on their start holds (the end
// of the player's start jump), fades away, then starts the level. A press before that starts
// nothing: it only cuts the look across the level short. It names the level ("Level 12") from
// its opening, past the catalogue's end too.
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
  // The figures are on their holds (or the level has no player's figure to wait for).
  bool figuresReady() const;
  void resetPulse();

  engine::Ref<engine::RectTransform> m_ButtonRect;
  engine::Ref<engine::GameObject> m_TextDisplay;
  engine::Ref<engine::Text> m_LevelName;  // the first text below "LevelName"
  engine::Tween m_PunchingTween;
  bool m_Jumped = false;  // the player's start jump has ended since the popup opened
};

}  // namespace game
