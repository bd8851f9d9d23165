/*
 * Keeps the joint's settings in degrees and the object's own space, and turns them into a
 * RagdollLink in radians and world space. build reads the stored values whenever a link is made,
 * so a value set while there is no link still counts later. With a link present, the setters for
 * limits, passes and projection also hand the value straight on.
 */
#include "engine/physics/ragdoll_joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(RagdollJoint, "RagdollJoint") {
  t.field("axis", &RagdollJoint::axis_)
      .field("swing1Limit", &RagdollJoint::swing1_)
      .field("swing2Limit", &RagdollJoint::swing2_)
      .field("twistLimit", &RagdollJoint::twist_)
      .field("solverIterations", &RagdollJoint::solverIterations_)
      .field("projectionDistance", &RagdollJoint::projectionDistance_);
}

// The link's frames are worked out from the axis in its constructor, so a new axis needs a new
// link.
void RagdollJoint::setAxis(const glm::vec3& a) {
  axis_ = a;
  rebuild();
}

void RagdollJoint::setLimits(float swing1, float swing2, float twist) {
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
  if (auto* l = static_cast<RagdollLink*>(link())) {
    // Starts from the link's present limits so that softness, bias and relaxation survive; 40
    // degrees goes in as about 0.698.
    RagdollLimits limits = l->limits();
    limits.swing1 = glm::radians(swing1);
    limits.swing2 = glm::radians(swing2);
    limits.twist = glm::radians(twist);
    l->setLimits(limits);
  }
}

void RagdollJoint::setSolverIterations(int n) {
  solverIterations_ = n;
  if (auto* l = static_cast<RagdollLink*>(link())) l->setSolverIterations(n);
}

void RagdollJoint::setProjectionDistance(float d) {
  projectionDistance_ = d;
  if (auto* l = static_cast<RagdollLink*>(link())) l->setProjectionDistance(d);
}

float RagdollJoint::anchorGap() const {
  const auto* l = static_cast<const RagdollLink*>(link());
  return l && isActing() ? l->anchorGap() : 0.0f;
}

PhysicsJoint* RagdollJoint::build(Rigidbody& self, Rigidbody* connected) {
  Transform& t = transform();
  RagdollLimits limits;
  limits.swing1 = glm::radians(swing1_);
  limits.swing2 = glm::radians(swing2_);
  limits.twist = glm::radians(twist_);
  // The anchor is a point and takes the whole transform; the axis is a direction and is only
  // rotated.
  RagdollLink* l = PhysicsSystem::instance().world().createRagdollLink(
      *self.body(), connected ? connected->body() : nullptr, t.transformPoint(anchor_), t.rotation() * axis_, limits);
  l->setSolverIterations(solverIterations_);
  l->setProjectionDistance(projectionDistance_);
  return l;
}

}  // namespace engine
