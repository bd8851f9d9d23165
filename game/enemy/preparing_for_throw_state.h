#pragma once
// Climbs to the gathering point with the hand farthest from it, while the other carries the ball.
#include "game/enemy/state_base.h"

namespace game {

class PreparingForThrowState : public StateBase {
  ENGINE_COMPONENT(PreparingForThrowState, StateBase)

 protected:
  engine::Transform* m_Target() const override;
  void onEnable() override;
  void onArrivedToDestination() override;
};

}  // namespace game
