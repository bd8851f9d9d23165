/*
 * Applies one set of solver settings to a figure: the world's first, then those of each part's
 * body and joints, and last the player's chest limit. MainBodyPart calls it on enabling, and it
 * reaches only the parts already collected in bodyParts().
 */
#include "game/player/figure_physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/player/main_body_part.h"
#include "game/player/player_main_body_part.h"

namespace game {

void FigurePhysics::apply(MainBodyPart& figure) {
  // Only ever raised: a world at 2 sub-steps goes to 4, and one at 8 stays there.
  if (engine::Physics::substeps() < kSubsteps) engine::Physics::setSubsteps(kSubsteps);
  if (engine::Physics::solverIterations() < kJointIterations)
    engine::Physics::setSolverIterations(kJointIterations);
  if (kProjectFromHold) engine::Physics::world().setProjectsFromHolds(true);
  if (kKeepOutOfStatic) engine::Physics::world().setKeepsOutOfStatic(true);
  for (const auto& ref : figure.bodyParts()) {
    BodyPart* part = ref.get();
    if (!part) continue;
    if (engine::Rigidbody* rb = part->Rigidbody()) {
      rb->setInertiaScale(kInertiaScale);
      rb->setMaxAngularVelocity(kMaxAngularVelocity);
      rb->setStaticSweep(kStaticSweep);
    }
    // A part may carry several joints or none, and its joints are set even when it has no rigid
    // body.
    for (engine::RagdollJoint* joint : part->gameObject()->getComponents<engine::RagdollJoint>()) {
      joint->setSolverIterations(kJointIterations);
      joint->setProjectionDistance(kJointProjection);
    }
  }
  // Only the player's chest: the opponent's steering reaches a point below it by swinging the
  // figure round its holding hand.
  const bool player = figure.gameObject()->getComponent<PlayerMainBodyPart>() != nullptr;
  // A player without the spine transform, or whose spine has no body, simply gets no tilt limit.
  if (engine::Transform* spine = figure.Spine(); spine && player)
    if (auto* rb = spine->gameObject()->getComponent<engine::Rigidbody>())
      rb->setMaxTilt(kMaxChestTilt);
}

}  // namespace game
