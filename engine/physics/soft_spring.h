// A spring that pulls an anchor on a body toward an anchor on another body, or toward a
// fixed world point, while their distance lies outside [minDistance, maxDistance].
//
// It is solved implicitly as a soft point-to-point constraint (ERP/CFM chosen from the
// stiffness, damping, step and effective mass), so very stiff springs stay stable at the
// fixed step where an explicit spring force would blow up.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/recycled.h"
#include "engine/physics/physics_joint.h"

#include <memory>

class btPoint2PointConstraint;

namespace engine {

struct SpringSettings {
  float spring = 10.0f;      // N/m
  float damper = 0.2f;       // N·s/m
  float minDistance = 0.0f;  // m
  float maxDistance = 0.0f;  // m
  float tolerance = 0.025f;  // m: how far inside the band the spring lets go again
};

class SoftSpring final : public PhysicsJoint {
 public:
  // Made and dropped with every spring joint of a hand.
  static void* operator new(std::size_t size) { return Recycled<SoftSpring>::take(size); }
  static void operator delete(void* p, std::size_t size) { Recycled<SoftSpring>::give(p, size); }
  ~SoftSpring() override;

  const SpringSettings& settings() const { return m_Settings; }
  void setSettings(const SpringSettings& s) { m_Settings = s; }

  // Anchor in the body's owner frame.
  glm::vec3 anchor() const { return m_Anchor; }
  void setAnchor(const glm::vec3& a) { m_Anchor = a; }
  // In the connected body's owner frame, or in the world when there is none.
  glm::vec3 connectedAnchor() const { return m_ConnectedAnchor; }
  void setConnectedAnchor(const glm::vec3& a) { m_ConnectedAnchor = a; }

  glm::vec3 anchorWorld() const;
  glm::vec3 connectedAnchorWorld() const;
  // Whether the spring pulled during the last step.
  bool pulling() const { return m_Pulling; }

  // The largest CFM handed to the solver; above it the softness moves into ERP and damping.
  static constexpr float kMaxCfm = 0.75f;
  // A soft row converges like CFM^n; the spring's rows get extra solver passes of their own.
  static constexpr int kSolverIterations = 40;

 private:
  friend class PhysicsWorld;
  SoftSpring(PhysicsWorld& world, PhysicsBody& body, PhysicsBody* connected);

  btTypedConstraint* constraint() const override;
  void prepare(float h) override;
  void debugDraw(std::vector<DebugLine>& out) const override;
  void detach() override;

  std::unique_ptr<btPoint2PointConstraint> m_P2p;
  SpringSettings m_Settings;
  glm::vec3 m_Anchor{0.0f};
  glm::vec3 m_ConnectedAnchor{0.0f};
  bool m_Pulling = true;  // until the first step finds the anchors well inside the band
};

}  // namespace engine
