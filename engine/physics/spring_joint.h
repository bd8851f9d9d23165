// Pulls an anchor on this object toward a connected anchor while their distance lies outside
// [minDistance, maxDistance]. Solved as a soft constraint, so stiff springs stay stable.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/recycled.h"
#include "engine/physics/joint.h"

namespace engine {

class SoftSpring;

class SpringJoint : public Joint {
  ENGINE_COMPONENT(SpringJoint, Joint)
 public:
  // Hands make and drop these on every hold and ball they take.
  static void* operator new(std::size_t size) { return Recycled<SpringJoint>::take(size); }
  static void operator delete(void* p, std::size_t size) { Recycled<SpringJoint>::give(p, size); }
  float spring() const { return m_Spring; }
  void setSpring(float k) { m_Spring = k; }
  float damper() const { return m_Damper; }
  void setDamper(float c) { m_Damper = c; }
  float minDistance() const { return m_MinDistance; }
  void setMinDistance(float d) { m_MinDistance = d; }
  float maxDistance() const { return m_MaxDistance; }
  void setMaxDistance(float d) { m_MaxDistance = d; }
  float tolerance() const { return m_Tolerance; }
  void setTolerance(float t) { m_Tolerance = t; }

  // In the connected body's local space, or in the world when there is none. With automatic
  // configuration it is worked out from the anchor's present world position whenever the
  // joint is (re)configured, and a value set by hand is replaced.
  glm::vec3 connectedAnchor() const;
  void setConnectedAnchor(const glm::vec3& a) { m_ConnectedAnchor = a; }
  bool autoConfigureConnectedAnchor() const { return m_AutoConfigure; }
  void setAutoConfigureConnectedAnchor(bool on);

 protected:
  PhysicsJoint* build(Rigidbody& self, Rigidbody* connected) override;
  void sync(Rigidbody& self) override;
  void configurationChanged() override { m_ConfigurePending = true; }

 private:
  glm::vec3 autoConnectedAnchor() const;

  float m_Spring = 10.0f;
  float m_Damper = 0.2f;
  float m_MinDistance = 0.0f;
  float m_MaxDistance = 0.0f;
  float m_Tolerance = 0.025f;
  glm::vec3 m_ConnectedAnchor{0.0f};
  bool m_AutoConfigure = true;
  bool m_ConfigurePending = true;
};

}  // namespace engine
