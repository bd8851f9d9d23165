/*
 * Drives a low-level SoftSpring from the component's fields: build() creates it between the two
 * bodies, and sync() copies settings and anchors into it. An automatic connected anchor is worked
 * out late: a pending flag marks it as due, the next sync() stores it, and until then the getter
 * computes it afresh.
 */
#include "engine/physics/spring_joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(SpringJoint, "SpringJoint") {
  t.field("spring", &SpringJoint::spring_)
      .field("damper", &SpringJoint::damper_)
      .field("minDistance", &SpringJoint::minDistance_)
      .field("maxDistance", &SpringJoint::maxDistance_)
      .field("tolerance", &SpringJoint::tolerance_)
      .field("connectedAnchor", &SpringJoint::connectedAnchor_)
      .field("autoConfigureConnectedAnchor", &SpringJoint::autoConfigure_);
}

glm::vec3 SpringJoint::autoConnectedAnchor() const {
  glm::vec3 world = transform().transformPoint(anchor_);
  Rigidbody* other = connectedBody();
  return other ? other->transform().inverseTransformPoint(world) : world;
}

glm::vec3 SpringJoint::connectedAnchor() const {
  return autoConfigure_ && configurePending_ ? autoConnectedAnchor() : connectedAnchor_;
}

void SpringJoint::setAutoConfigureConnectedAnchor(bool on) {
  // Switching it off keeps the anchor it would have worked out.
  if (!on && autoConfigure_ && configurePending_) connectedAnchor_ = autoConnectedAnchor();
  autoConfigure_ = on;
  configurePending_ = on;
}

PhysicsJoint* SpringJoint::build(Rigidbody& self, Rigidbody* connected) {
  configurePending_ = true;
  return PhysicsSystem::instance().world().createSpring(*self.body(), connected ? connected->body() : nullptr);
}

void SpringJoint::sync(Rigidbody& self) {
  auto* spring = static_cast<SoftSpring*>(link());
  if (autoConfigure_ && configurePending_) connectedAnchor_ = autoConnectedAnchor();
  // From here the stored anchor stays put until the joint is configured again; recomputing it at
  // every sync would move it along with the body and leave nothing to pull on.
  configurePending_ = false;
  spring->setSettings(SpringSettings{spring_, damper_, minDistance_, maxDistance_, tolerance_});
  // The low-level anchors live in the bodies' unscaled frames.
  spring->setAnchor(anchor_ * self.transform().lossyScale());
  Rigidbody* other = connectedBody();
  // An anchor of (1, 0, 0) under scale 2 becomes (2, 0, 0); a world point has no owner and passes
  // unscaled.
  spring->setConnectedAnchor(other ? connectedAnchor_ * other->transform().lossyScale() : connectedAnchor_);
}

}  // namespace engine
