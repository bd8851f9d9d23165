#pragma once
// Pushes the ball-carrying hand at the dunk point until the ball leaves the hand.
#include "game/enemy/state_base.h"

class DunkingState : public StateBase {
  ENGINE_COMPONENT(DunkingState, StateBase)

 protected:
  engine::Transform* m_Target() const override;

};
