#pragma once
// "Restart level" in the settings popup: the way out of a level that went wrong (a figure stuck
// after a fall, a training level with no fail state). It closes the popup and restarts the level
// in play; one tap per opening.
#include "engine/ui/button.h"

namespace game {

class RestartLevelButton : public engine::Component {
  ENGINE_COMPONENT(RestartLevelButton, engine::Component)

 public:
  engine::Button* button() const { return m_Button.get(); }
  void resolveReferences() override;

 protected:
  void awake() override;
  void onEnable() override;

 private:
  void onTap();

  engine::Ref<engine::Button> m_Button;
};

}  // namespace game
