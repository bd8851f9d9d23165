#pragma once
// Brings the ball-carrying hand to the throw point; reaching it, stuck or not, starts the dunk.
#include "game/enemy/state_base.h"

namespace game {

class ThrowingState : public StateBase {
  ENGINE_COMPONENT(ThrowingState, StateBase)

 protected:
  engine::Transform* m_Target() const override;
  void onEnable() override;
  bool isArrivedToDestination() override;
  // A stalled throw (the ball hand cannot get over the hoop) goes back to gathering beside the hoop
  // and tries again.
  void onStalled() override;
};

}  // namespace game
