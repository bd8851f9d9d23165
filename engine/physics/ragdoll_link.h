// A cone-twist joint between two body parts (or a part and the world): the twist axis may
// turn within a cone and twist about itself within limits.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/physics_joint.h"

#include <memory>

class btConeTwistConstraint;

namespace engine {

struct RagdollLimits {
  // Radians: the two half-angles of the (elliptic) swing cone around the twist axis.
  float swing1 = 0.785398f;
  float swing2 = 0.785398f;
  float twist = 0.523599f;   // radians, about the twist (x) axis
  float softness = 1.0f;
  float bias = 0.3f;
  float relaxation = 1.0f;
};

class RagdollLink final : public PhysicsJoint {
 public:
  ~RagdollLink() override;

  const RagdollLimits& limits() const { return limits_; }
  void setLimits(const RagdollLimits& limits);

 private:
  friend class PhysicsWorld;
  // `anchor` and `twistAxis` are in the world, taken at the bodies' present poses.
  RagdollLink(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected, const glm::vec3& anchor,
              const glm::vec3& twistAxis, const RagdollLimits& limits);

  btTypedConstraint* constraint() const override;
  void debugDraw(std::vector<DebugLine>& out) const override;
  void detach() override;

  std::unique_ptr<btConeTwistConstraint> cone_;
  RagdollLimits limits_;
};

}  // namespace engine
