#pragma once
// Goes for the ball; once a hand has it, heads for the gathering point and then starts the throw.
// After arriving anywhere else, or losing the ball, it either keeps after the ball or retreats to
// a random defence hold. A score by either side sends it back to the ball.
#include "engine/core/event.h"
#include "game/core/game_types.h"
#include "game/enemy/state_base.h"

namespace game {

class ChasingBallState : public StateBase {
  ENGINE_COMPONENT(ChasingBallState, StateBase)

 public:
  engine::Transform* followTarget() const { return m_FollowTarget.get(); }
  bool m_IsMovedToThrow() const;

 protected:
  engine::Transform* m_Target() const override;
  void onEnable() override;
  void onDisable() override;
  void onTakenBall() override;
  void onReleasedBall() override;
  void onArrivedToDestination() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  friend class StateProbe;
  void onScored(ePlayerType playerType);
  void decideWhatToFollow();
  static engine::Transform* ballTarget();
  static engine::Transform* handsPoint();

  float m_FollowRandomPointChance = 50.0f;
  engine::Ref<engine::Transform> m_FollowTarget;
};

}  // namespace game
