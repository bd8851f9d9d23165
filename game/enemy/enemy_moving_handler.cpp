/*
 * Narrows the shared hand steering for the opponent: a stuck hand or a finished game stops the
 * pull before the base code runs. The clamped target is kept because the states measure the hand's
 * distance to it to decide when to try to stick.
 */
#include "game/enemy/enemy_moving_handler.h"

#include "game/core/level.h"
#include "game/enemy/desired_position_changer.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable_part.h"

namespace game {

void EnemyMovingHandler::setRefs() {
  StickableHandler::setRefs();
  m_DesiredPositionChanger = gameObject()->getComponent<game::DesiredPositionChanger>();
}

void EnemyMovingHandler::onEnable() {
  StickableHandler::onEnable();
  // Enabling again lifts the stop set by an earlier finish.
  m_IsGameFinished = false;
  m_Subscriptions.add(Level::onGameFinished, this, &EnemyMovingHandler::onGameFinished);
}

void EnemyMovingHandler::onDisable() {
  StickableHandler::onDisable();
  m_Subscriptions.clear();
}

// Without an active hand StateBase::move() returns early, so the states stop sticking and
// switching hands until one is chosen again.
void EnemyMovingHandler::onGameFinished() {
  m_StickablePart.reset();
  m_IsGameFinished = true;
}

void EnemyMovingHandler::giveForce() {
  if (m_IsGameFinished) return;
  game::StickablePart* hand = m_StickablePart.get();
  if (hand && hand->IsSticked()) return;
  StickableHandler::giveForce();
}

glm::vec3 EnemyMovingHandler::getClampedPosition() {
  m_ClampedPosition = StickableHandler::getClampedPosition();
  return m_ClampedPosition;
}

}  // namespace game
