/*
 * Passes a trigger entry on to the entering object's BodyPart, if it has one, as a critical hit.
 */
#include "game/obstacles/obstacle.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/player/body_part.h"

namespace game {

void Obstacle::onTriggerEnter(engine::Collider& other) {
  if (BodyPart* part = other.gameObject()->getComponent<BodyPart>()) part->OnHitObstacle(true);
}

}  // namespace game
