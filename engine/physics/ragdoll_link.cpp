/*
 * Wraps a Bullet cone-twist constraint whose two frames are taken from one world frame at
 * construction, so the pose at that moment is the rest pose with no gap. Later the anchors are
 * found again by multiplying each body's current transform by its own frame, and their difference
 * drives the gap query and the projection. Without a simulated body, or after detach(), there is
 * no constraint and the methods fall back to doing nothing or returning zero.
 */
#include "engine/physics/ragdoll_link.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Share of the anchor error the solver aims to remove in one step: of a gap of 0.1, 0.08 is
// targeted.
constexpr float kLinearErp = 0.8f;

// A frame at `anchor` whose x axis is the twist axis (Bullet twists about x).
btTransform jointFrame(const glm::vec3& anchor, const glm::vec3& twistAxis) {
  // Normalising a near-zero axis would give NaNs, so such an axis falls back to x.
  glm::vec3 axis = glm::length(twistAxis) > 1e-6f ? glm::normalize(twistAxis) : glm::vec3(1, 0, 0);
  btVector3 x(1, 0, 0);
  btVector3 v = bt::vec(axis);
  // The shortest turn from x to the axis: for an axis of (0, 1, 0) it is 90 degrees about z. The
  // function normalises its arguments in place, hence the local copies.
  btQuaternion q = shortestArcQuatNormalize2(x, v);
  return btTransform(q, bt::vec(anchor));
}

}  // namespace

RagdollLink::RagdollLink(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected,
                         const glm::vec3& anchor, const glm::vec3& twistAxis,
                         const RagdollLimits& limits)
    : PhysicsJoint(world, &body, connected), m_Limits(limits) {
  btRigidBody* a = body.bulletRigidBody();
  // A joint to the world uses Bullet's shared fixed body, which sits at the identity, so the world
  // frame serves unchanged as frame B below.
  btRigidBody* b = connected ? connected->bulletRigidBody() : &btTypedConstraint::getFixedBody();
  if (!a || !b) return;
  btTransform w = jointFrame(anchor, twistAxis);
  btTransform frameA = a->getCenterOfMassTransform().inverse() * w;
  btTransform frameB = connected ? b->getCenterOfMassTransform().inverse() * w : w;
  m_Cone = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
  setLimits(limits);
  // The anchors' drift is corrected faster than the world's default (0.2 of it per step):
  // with sub-steps that stays stable, and a joint pulled apart closes within a step.
  for (int axis = 0; axis < 3; ++axis) m_Cone->setParam(BT_CONSTRAINT_ERP, kLinearErp, axis);
}

RagdollLink::~RagdollLink() = default;

btTypedConstraint* RagdollLink::constraint() const { return m_Cone.get(); }

void RagdollLink::detach() { m_Cone.reset(); }

void RagdollLink::setLimits(const RagdollLimits& limits) {
  m_Limits = limits;
  if (m_Cone)
    m_Cone->setLimit(limits.swing1, limits.swing2, limits.twist, limits.softness, limits.bias,
                     limits.relaxation);
}

float RagdollLink::anchorGap() const {
  if (!m_Cone) return 0.0f;
  const btVector3 a =
      (m_Cone->getRigidBodyA().getCenterOfMassTransform() * m_Cone->getAFrame()).getOrigin();
  const btVector3 b =
      (m_Cone->getRigidBodyB().getCenterOfMassTransform() * m_Cone->getBFrame()).getOrigin();
  return (a - b).length();
}

void RagdollLink::setSolverIterations(int n) {
  m_SolverIterations = n > 0 ? n : 0;
  // Bullet reads -1 as "the world's count".
  if (m_Cone)
    m_Cone->setOverrideNumSolverIterations(m_SolverIterations > 0 ? m_SolverIterations : -1);
}

btVector3 RagdollLink::anchorOn(bool onParent) const {
  if (!m_Cone) return btVector3(0, 0, 0);
  return onParent ? (m_Cone->getRigidBodyB().getCenterOfMassTransform() * m_Cone->getBFrame())
                        .getOrigin()
                  : (m_Cone->getRigidBodyA().getCenterOfMassTransform() * m_Cone->getAFrame())
                        .getOrigin();
}

bool RagdollLink::project(bool moveParent) {
  PhysicsBody* moved = moveParent ? m_Connected : m_Body;
  // For a joint to the world, moving the parent finds no body and ends here. Static and kinematic
  // bodies are never shifted.
  if (m_ProjectionDistance <= 0.0f || !m_Cone || !moved || moved->type() != BodyType::Dynamic)
    return false;
  btRigidBody* rb = moved->bulletRigidBody();
  if (!rb) return false;
  const btVector3 pa =
      (m_Cone->getRigidBodyA().getCenterOfMassTransform() * m_Cone->getAFrame()).getOrigin();
  const btVector3 pb =
      (m_Cone->getRigidBodyB().getCenterOfMassTransform() * m_Cone->getBFrame()).getOrigin();
  // Points from the moved body's anchor to the other one. With pa at height 1.0 and pb at 1.2,
  // moving the part gives +0.2, which lifts it onto the parent's anchor.
  const btVector3 gap = moveParent ? pa - pb : pb - pa;
  if (gap.length2() <= m_ProjectionDistance * m_ProjectionDistance) return false;
  // Only the position moves: the velocities stay the solver's, so no energy is added.
  btTransform t = rb->getCenterOfMassTransform();
  // The rotation is unchanged, so shifting the centre of mass by the gap shifts the anchor by
  // exactly as much.
  t.setOrigin(t.getOrigin() + gap);
  rb->setCenterOfMassTransform(t);
  // Bullet interpolates motion states from this transform, so it has to match the moved pose.
  rb->setInterpolationWorldTransform(t);
  return true;
}

void RagdollLink::debugDraw(std::vector<DebugLine>& out) const {
  if (!m_Cone || !m_Body) return;
  btVector3 pa =
      (m_Cone->getRigidBodyA().getCenterOfMassTransform() * m_Cone->getAFrame()).getOrigin();
  btVector3 ca = m_Cone->getRigidBodyA().getCenterOfMassPosition();
  btVector3 cb = m_Cone->getRigidBodyB().getCenterOfMassPosition();
  glm::vec4 color(1.0f, 0.5f, 0.1f, 1.0f);
  out.push_back(DebugLine{bt::vec(ca), bt::vec(pa), color});
  if (m_Connected) out.push_back(DebugLine{bt::vec(pa), bt::vec(cb), color});
}

}  // namespace engine
