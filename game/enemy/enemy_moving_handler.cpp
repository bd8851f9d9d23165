#include "game/enemy/enemy_moving_handler.h"

#include "engine/core/reflect.h"
#include "game/core/level.h"
#include "game/enemy/desired_position_changer.h"
#include "engine/physics/rigidbody.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable_part.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(EnemyMovingHandler, "EnemyMovingHandler") {
  t.field("ChanceToFastAttack", &EnemyMovingHandler::m_ChanceToFastAttack)
      .field("DesiredPositionChanger", &EnemyMovingHandler::m_DesiredPositionChanger);
}

void EnemyMovingHandler::setRefs() {
  StickableHandler::setRefs();
  m_DesiredPositionChanger = gameObject()->getComponent<::DesiredPositionChanger>();
}

void EnemyMovingHandler::onEnable() {
  StickableHandler::onEnable();
  m_IsGameFinished = false;
  m_Subscriptions.add(Level::onGameFinished, this, &EnemyMovingHandler::onGameFinished);
}

void EnemyMovingHandler::onDisable() {
  StickableHandler::onDisable();
  m_Subscriptions.clear();
}

void EnemyMovingHandler::onGameFinished() {
  m_StickablePart.reset();
  m_IsGameFinished = true;
}

void EnemyMovingHandler::fixedUpdate() {
  ::MainBodyPart* body = m_MainBodyPart.get();
  ::StickablePart* hand = m_StickablePart.get();
  if (m_IsGameFinished || !body || !hand) return;
  if (isHolding(body)) {
    giveForce();
    return;
  }
  // Holding nothing (a fall or a let-go), the opponent has the air push a player's drag gives,
  // toward its clamped target, so it can reach a hold again instead of lying still.
  const glm::vec3 d = getClampedPosition() - hand->transform().position();
  const glm::vec2 along(d.x, d.y);
  const float length = glm::length(along);
  if (length < 1e-5f) return;
  // The push is a steady force: unchecked, a figure that holds nothing would speed up for as
  // long as it flies and end up through the floor.
  if (engine::Rigidbody* rb = hand->Rigidbody())
    if (glm::dot(glm::vec2(rb->velocity()), along / length) > kAirSpeed) return;
  hand->Drag(along);
}

void EnemyMovingHandler::giveForce() {
  if (m_IsGameFinished) return;
  ::StickablePart* hand = m_StickablePart.get();
  if (hand && hand->IsSticked()) return;
  StickableHandler::giveForce();
}

glm::vec3 EnemyMovingHandler::getClampedPosition() {
  m_ClampedPosition = StickableHandler::getClampedPosition();
  return m_ClampedPosition;
}
