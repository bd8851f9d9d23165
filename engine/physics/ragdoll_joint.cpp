/*
 * Keeps a joint's limits in degrees and its anchor and axis in local space, and turns them into a
 * world-space link in radians when build() runs. The setters store their value first and then pass
 * it to the live link, if there is one, so a later build starts from the same numbers.
 */
#include "engine/physics/ragdoll_joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RagdollJoint::setAxis(const glm::vec3& a) {
  m_Axis = a;
  // The link takes its axis only when constructed, so a new axis needs a new link.
  rebuild();
}

void RagdollJoint::setLimits(float swing1, float swing2, float twist) {
  m_Swing1 = swing1;
  m_Swing2 = swing2;
  m_Twist = twist;
  if (auto* l = static_cast<RagdollLink*>(link())) {
    // Starts from the link's present limits so that softness, bias and relaxation keep their
    // values.
    RagdollLimits limits = l->limits();
    limits.swing1 = glm::radians(swing1);
    limits.swing2 = glm::radians(swing2);
    limits.twist = glm::radians(twist);
    l->setLimits(limits);
  }
}

void RagdollJoint::setSolverIterations(int n) {
  m_SolverIterations = n;
  if (auto* l = static_cast<RagdollLink*>(link())) l->setSolverIterations(n);
}

void RagdollJoint::setProjectionDistance(float d) {
  m_ProjectionDistance = d;
  if (auto* l = static_cast<RagdollLink*>(link())) l->setProjectionDistance(d);
}

float RagdollJoint::anchorGap() const {
  const auto* l = static_cast<const RagdollLink*>(link());
  return l && isActing() ? l->anchorGap() : 0.0f;
}

PhysicsJoint* RagdollJoint::build(Rigidbody& self, Rigidbody* connected) {
  Transform& t = transform();
  RagdollLimits limits;
  limits.swing1 = glm::radians(m_Swing1);
  limits.swing2 = glm::radians(m_Swing2);
  limits.twist = glm::radians(m_Twist);
  RagdollLink* l = PhysicsSystem::instance().world().createRagdollLink(
      *self.body(), connected ? connected->body() : nullptr, t.transformPoint(m_Anchor),
      t.rotation() * m_Axis, limits);
  // A new link starts with both values at 0, so the stored ones must be handed over after each
  // build.
  l->setSolverIterations(m_SolverIterations);
  l->setProjectionDistance(m_ProjectionDistance);
  return l;
}

}  // namespace engine
