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
  glm::vec3 axis() const { return m_Axis; }
  void setAxis(const glm::vec3& a);
  // Degrees.
  float swing1Limit() const { return m_Swing1; }
  float swing2Limit() const { return m_Swing2; }
  float twistLimit() const { return m_Twist; }
  void setLimits(float swing1, float swing2, float twist);
  // How far apart the joint's anchors on its two parts are now (world units); 0 while the
  // joint is not built or not acting.
  float anchorGap() const;
  // Solver passes for the joint in each sub-step (0: the world's count) and the gap above
  // which the part is moved back onto its parent after a sub-step (0: never). See RagdollLink.
  int solverIterations() const { return m_SolverIterations; }
  void setSolverIterations(int n);
  float projectionDistance() const { return m_ProjectionDistance; }
  void setProjectionDistance(float d);

 protected:
  PhysicsJoint* build(Rigidbody& self, Rigidbody* connected) override;

 private:
  glm::vec3 m_Axis{1.0f, 0.0f, 0.0f};
  float m_Swing1 = 40.0f;
  float m_Swing2 = 40.0f;
  float m_Twist = 30.0f;
  int m_SolverIterations = 0;
  float m_ProjectionDistance = 0.0f;
};

}  // namespace engine
