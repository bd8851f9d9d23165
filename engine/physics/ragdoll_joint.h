// Ties two body parts at an anchor: the connected part's axis may swing within a cone and
// twist within a limit. The rest pose is the pose the parts have when the joint is first built.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/joint.h"

namespace engine {

class RagdollJoint : public Joint {
  ENGINE_COMPONENT(RagdollJoint, Joint)
 public:
  // Twist axis, local to this object.
  glm::vec3 axis() const { return axis_; }
  void setAxis(const glm::vec3& a);
  // Degrees.
  float swing1Limit() const { return swing1_; }
  float swing2Limit() const { return swing2_; }
  float twistLimit() const { return twist_; }
  void setLimits(float swing1, float swing2, float twist);

 protected:
  PhysicsJoint* build(Rigidbody& self, Rigidbody* connected) override;

 private:
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  float swing1_ = 40.0f;
  float swing2_ = 40.0f;
  float twist_ = 30.0f;
};

}  // namespace engine
