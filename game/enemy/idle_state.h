#pragma once
// Waits: the target is the ball, but no hand is chosen, so an opponent that starts here stays still
// until one of its hands loses a ball.
#include <limits>

#include "game/enemy/state_base.h"

namespace game {

class IdleState : public StateBase {
  ENGINE_COMPONENT(IdleState, StateBase)

 protected:
  engine::Transform* m_Target() const override;
  void setupStartHand() override {}
  // Waiting is what it does: standing still never counts as a stall.
  float stallSeconds() const override { return std::numeric_limits<float>::infinity(); }
};

}  // namespace game
