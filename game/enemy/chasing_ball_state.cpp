/*
 * Steers the opponent by swapping one stored target between the ball, the gathering point and a
 * random defence anchor. Ball and score events set it, and StateBase reads it through m_Target()
 * on every update. On arrival the stored target decides what follows: the gathering point leads to
 * the throw, anything else to a new choice.
 */
#include "game/enemy/chasing_ball_state.h"

#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/core/level.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/enemy/preparing_for_throw_state.h"

namespace game {

engine::Transform* ChasingBallState::ballTarget() {
  Level* level = m_Level();
  game::Ball* ball = level ? level->Ball() : nullptr;
  return ball ? &ball->transform() : nullptr;
}

engine::Transform* ChasingBallState::handsPoint() {
  Level* level = m_Level();
  EnemyLevelHelper* helper = level ? level->EnemyHelper() : nullptr;
  return helper ? helper->HandsPoint() : nullptr;
}

engine::Transform* ChasingBallState::m_Target() const { return m_FollowTarget.get(); }

// The null check keeps a missing gathering point from matching an empty target.
bool ChasingBallState::m_IsMovedToThrow() const {
  engine::Transform* point = handsPoint();
  return point && m_FollowTarget.get() == point;
}

void ChasingBallState::onEnable() {
  // Set before StateBase::onEnable(), which already reads the target to place the first desired
  // position.
  m_FollowTarget = ballTarget();
  m_Subscriptions.add(Basket::onScored, this, &ChasingBallState::onScored);
  StateBase::onEnable();
}

void ChasingBallState::onDisable() {
  StateBase::onDisable();
  m_Subscriptions.clear();
}

void ChasingBallState::onScored(ePlayerType) {
  resetStallWatch();
  m_FollowTarget = ballTarget();
}

void ChasingBallState::onTakenBall() {
  // Also drops a detour, which would otherwise override the new target.
  resetStallWatch();
  m_FollowTarget = handsPoint();
}

// Replaces the base reaction, which would load this very state.
void ChasingBallState::onReleasedBall() {
  resetStallWatch();
  decideWhatToFollow();
}

void ChasingBallState::onArrivedToDestination() {
  StateBase::onArrivedToDestination();
  if (m_IsMovedToThrow())
    loadNextState<PreparingForThrowState>();
  else
    decideWhatToFollow();
}

void ChasingBallState::decideWhatToFollow() {
  // The draw runs from 0 to 99, so a chance of 50 succeeds on 0 to 49, half the time.
  if (hits(m_FollowRandomPointChance)) {
    Level* level = m_Level();
    EnemyLevelHelper* helper = level ? level->EnemyHelper() : nullptr;
    // Without a defence anchor to go to, the ball is the target.
    if (engine::Transform* point = helper ? helper->getRandomDefencePoint() : nullptr) {
      m_FollowTarget = point;
      return;
    }
  }
  m_FollowTarget = ballTarget();
}

}  // namespace game
