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
  float spring() const { return spring_; }
  void setSpring(float k) { spring_ = k; }
  float damper() const { return damper_; }
  void setDamper(float c) { damper_ = c; }
  float minDistance() const { return minDistance_; }
  void setMinDistance(float d) { minDistance_ = d; }
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float d) { maxDistance_ = d; }
  float tolerance() const { return tolerance_; }
  void setTolerance(float t) { tolerance_ = t; }

  // In the connected body's local space, or in the world when there is none. With automatic
  // configuration it is worked out from the anchor's present world position whenever the
  // joint is (re)configured, and a value set by hand is replaced.
  glm::vec3 connectedAnchor() const;
  void setConnectedAnchor(const glm::vec3& a) { connectedAnchor_ = a; }
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void setAutoConfigureConnectedAnchor(bool on);

 protected:
  PhysicsJoint* build(Rigidbody& self, Rigidbody* connected) override;
  void sync(Rigidbody& self) override;
  void configurationChanged() override { configurePending_ = true; }

 private:
  glm::vec3 autoConnectedAnchor() const;

  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
  float tolerance_ = 0.025f;
  glm::vec3 connectedAnchor_{0.0f};
  bool autoConfigure_ = true;
  bool configurePending_ = true;
};

}  // namespace engine
