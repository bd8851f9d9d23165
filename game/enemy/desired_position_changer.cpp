/*
 * Supplies wander points around a centre and a countdown that runs only when polled; the two share
 * no state.
 */
#include "game/enemy/desired_position_changer.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/core/game_config.h"

namespace game {

glm::vec3 DesiredPositionChanger::GetPosition(const glm::vec3& initialPosition) {
  // A full turn in radians with a fixed radius: around (1, 1) with radius 2, angle 0 gives (3, 1).
  const float angle = engine::Random::range(0.0f, 6.2831855f);
  const float r = GameConfig::current().GamePlay.InputData.HandMovingRadius;
  m_LastPosition = glm::vec3(initialPosition.x + std::cos(angle) * r,
                             initialPosition.y + std::sin(angle) * r, initialPosition.z);
  return m_LastPosition;
}

// The call that uses up the time still answers false: with delay 1 and frames of 0.5 the answers
// run true, false, false, true.
bool DesiredPositionChanger::isNeedToChangePosition(float delay) {
  if (m_Timer > 0.0f) {
    m_Timer -= engine::Time::deltaTime();
    return false;
  }
  m_Timer = delay;
  return true;
}

}  // namespace game
