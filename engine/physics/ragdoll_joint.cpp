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
      .field("twistLimit", &RagdollJoint::twist_);
}

void RagdollJoint::setAxis(const glm::vec3& a) {
  axis_ = a;
  rebuild();
}

void RagdollJoint::setLimits(float swing1, float swing2, float twist) {
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
  if (auto* l = static_cast<RagdollLink*>(link())) {
    RagdollLimits limits = l->limits();
    limits.swing1 = glm::radians(swing1);
    limits.swing2 = glm::radians(swing2);
    limits.twist = glm::radians(twist);
    l->setLimits(limits);
  }
}

PhysicsJoint* RagdollJoint::build(Rigidbody& self, Rigidbody* connected) {
  Transform& t = transform();
  RagdollLimits limits;
  limits.swing1 = glm::radians(swing1_);
  limits.swing2 = glm::radians(swing2_);
  limits.twist = glm::radians(twist_);
  return PhysicsSystem::instance().world().createRagdollLink(*self.body(), connected ? connected->body() : nullptr,
                                                             t.transformPoint(anchor_), t.rotation() * axis_, limits);
}

}  // namespace engine
