#pragma once
// Pushes the ball-carrying hand at the dunk point until the ball leaves the hand. A stuck hand
// gets no pull, so a hand that has stuck near the dunk point lets go again and keeps pushing.
#include "game/enemy/state_base.h"

namespace game {

class DunkingState : public StateBase {
  ENGINE_COMPONENT(DunkingState, StateBase)

 protected:
  engine::Transform* m_Target() const override;
  void onArrivedToDestination() override;
  // A stalled dunk (the ball wedged under the rim) goes back to gathering beside the hoop and tries
  // again.
  void onStalled() override;
  // A dunk takes well under a second once the ball is over the hoop.
  float stallSeconds() const override { return 5.0f; }
};

}  // namespace game
