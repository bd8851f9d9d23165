#pragma once
// The tutorial's ball: it hangs where it was placed until a hand takes it, and announces every
// take (and its score) to the tutorial.
#include "game/ball/ball.h"

namespace game {

class TutorialBall : public Ball {
  ENGINE_COMPONENT(TutorialBall, Ball)

 public:
  static engine::Event<> onTaken;

  void RemoveFromHand(std::optional<glm::vec4> color) override;

 protected:
  void onLevelStarted() override;
};

}  // namespace game
