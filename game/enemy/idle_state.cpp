/*
 * Aims at the ball; without a level or a ball there is no target, and StateBase::update() then
 * does nothing.
 */
#include "game/enemy/idle_state.h"

#include "game/ball/ball.h"
#include "game/core/level.h"

namespace game {

engine::Transform* IdleState::m_Target() const {
  Level* level = m_Level();
  game::Ball* ball = level ? level->Ball() : nullptr;
  return ball ? &ball->transform() : nullptr;
}

}  // namespace game
