// A cone-twist joint between two body parts (or a part and the world): the twist axis may
// turn within a cone and twist about itself within limits.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/recycled.h"
#include "engine/physics/physics_joint.h"

#include <memory>

class btConeTwistConstraint;
class btVector3;

namespace engine {

struct RagdollLimits {
  // Radians: the two half-angles of the (elliptic) swing cone around the twist axis.
  float swing1 = 0.785398f;
  float swing2 = 0.785398f;
  float twist = 0.523599f;  // radians, about the twist (x) axis
  float softness = 1.0f;
  float bias = 0.3f;
  float relaxation = 1.0f;
};

class RagdollLink final : public PhysicsJoint {
 public:
  // A level's figures make a dozen each and drop them with the level.
  static void* operator new(std::size_t size) { return Recycled<RagdollLink>::take(size); }
  static void operator delete(void* p, std::size_t size) { Recycled<RagdollLink>::give(p, size); }
  ~RagdollLink() override;

  const RagdollLimits& limits() const { return m_Limits; }
  void setLimits(const RagdollLimits& limits);
  // World distance between the joint's anchor on each of its two parts: 0 for a joint that
  // holds, the size of the gap for one that is pulled apart.
  float anchorGap() const;

  // Solver passes for this joint's rows in each sub-step (the world's own count when 0).
  int solverIterations() const { return m_SolverIterations; }
  void setSolverIterations(int n);
  // After every sub-step a gap wider than this is closed by moving one of the two parts onto
  // the other's anchor: the one farther from the figure's root (the part, unless the world
  // projects from holds and the part lies between the parent and a holding hand). 0 leaves the
  // gap to the solver.
  float projectionDistance() const { return m_ProjectionDistance; }
  void setProjectionDistance(float d) { m_ProjectionDistance = d > 0.0f ? d : 0.0f; }

 private:
  friend class PhysicsWorld;
  // `anchor` and `twistAxis` are in the world, taken at the bodies' present poses.
  RagdollLink(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected,
              const glm::vec3& anchor, const glm::vec3& twistAxis, const RagdollLimits& limits);

  btTypedConstraint* constraint() const override;
  void debugDraw(std::vector<DebugLine>& out) const override;
  void detach() override;
  // Closes a gap wider than the projection distance by moving the part onto the parent's
  // anchor or, with `moveParent`, the parent onto the part's; true when it moved one.
  bool project(bool moveParent);
  // Where the joint's anchor on the part (or, `onParent`, on the parent) is in the world.
  btVector3 anchorOn(bool onParent) const;

  std::unique_ptr<btConeTwistConstraint> m_Cone;
  RagdollLimits m_Limits;
  int m_SolverIterations = 0;
  float m_ProjectionDistance = 0.0f;
};

}  // namespace engine
