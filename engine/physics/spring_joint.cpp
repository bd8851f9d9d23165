/*
 * Feeds a spring joint's settings and anchors to a soft spring in the physics world. build()
 * creates the constraint and marks the connected anchor as pending; sync() then works it out once,
 * clears the mark and pushes the values. Until that sync, connectedAnchor() computes a pending
 * anchor on demand.
 */
#include "engine/physics/spring_joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

glm::vec3 SpringJoint::autoConnectedAnchor() const {
  // The same world point seen from the other body, so both anchors coincide when configured.
  glm::vec3 world = transform().transformPoint(m_Anchor);
  Rigidbody* other = connectedBody();
  return other ? other->transform().inverseTransformPoint(world) : world;
}

glm::vec3 SpringJoint::connectedAnchor() const {
  return m_AutoConfigure && m_ConfigurePending ? autoConnectedAnchor() : m_ConnectedAnchor;
}

void SpringJoint::setAutoConfigureConnectedAnchor(bool on) {
  // Switching it off keeps the anchor it would have worked out.
  if (!on && m_AutoConfigure && m_ConfigurePending) m_ConnectedAnchor = autoConnectedAnchor();
  m_AutoConfigure = on;
  m_ConfigurePending = on;
}

PhysicsJoint* SpringJoint::build(Rigidbody& self, Rigidbody* connected) {
  m_ConfigurePending = true;
  return PhysicsSystem::instance().world().createSpring(*self.body(),
                                                        connected ? connected->body() : nullptr);
}

void SpringJoint::sync(Rigidbody& self) {
  auto* spring = static_cast<SoftSpring*>(link());
  // Must run before the flag is cleared; later syncs reuse the stored anchor, so bodies moving
  // apart do not shift it.
  if (m_AutoConfigure && m_ConfigurePending) m_ConnectedAnchor = autoConnectedAnchor();
  m_ConfigurePending = false;
  spring->setSettings(
      SpringSettings{m_Spring, m_Damper, m_MinDistance, m_MaxDistance, m_Tolerance});
  // The low-level anchors live in the bodies' unscaled frames.
  spring->setAnchor(m_Anchor * self.transform().lossyScale());
  Rigidbody* other = connectedBody();
  spring->setConnectedAnchor(other ? m_ConnectedAnchor * other->transform().lossyScale()
                                   : m_ConnectedAnchor);
}

}  // namespace engine
