// A simulated body on a GameObject. The colliders on the same object make up its shape; each
// physics step moves the object's Transform, and moves made to the Transform by game code
// between steps move the body (a teleport).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

#include <cstdint>

namespace engine {

class PhysicsBody;
class PhysicsSystem;

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool any(RigidbodyConstraints a, RigidbodyConstraints b) {
  return (uint32_t(a) & uint32_t(b)) != 0;
}

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody, Component)
 public:
  ~Rigidbody() override;

  float mass() const { return m_Mass; }
  void setMass(float mass);
  bool useGravity() const { return m_UseGravity; }
  void setUseGravity(bool use);
  // A kinematic body is moved only through its Transform (or setPosition) and pushes others.
  // Switching either way clears the velocities.
  bool isKinematic() const { return m_IsKinematic; }
  void setKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return m_Constraints; }
  void setConstraints(RigidbodyConstraints c);

  // Acts during the next physics step (N).
  void addForce(const glm::vec3& force);
  // Changes the velocity at once by impulse / mass (N·s).
  void addImpulse(const glm::vec3& impulse);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);
  glm::vec3 worldCenterOfMass() const;
  // See PhysicsBody: a multiplier of the colliders' inertia, and a cap on the spin (rad/s,
  // 0 for none).
  float inertiaScale() const { return m_InertiaScale; }
  void setInertiaScale(float scale);
  float maxAngularVelocity() const { return m_MaxAngularVelocity; }
  void setMaxAngularVelocity(float limit);
  // Degrees the body may lean from upright in the x-y plane (0: no limit); see PhysicsBody.
  float maxTilt() const { return m_MaxTilt; }
  void setMaxTilt(float degrees);
  // Sweeps the body against static colliders when it moves farther than this in a sub-step
  // (0: off); see PhysicsBody.
  float staticSweep() const { return m_StaticSweep; }
  void setStaticSweep(float step);

  PhysicsBody* body() const { return m_Body; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsSystem;
  void applySettings();
  void release();

  float m_Mass = 1.0f;
  bool m_UseGravity = true;
  bool m_IsKinematic = false;
  RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;
  float m_InertiaScale = 1.0f;
  float m_MaxAngularVelocity = 0.0f;
  float m_MaxTilt = 0.0f;
  float m_StaticSweep = 0.0f;

  PhysicsBody* m_Body = nullptr;
  uint64_t m_Synced = 0;  // transform chain signature after our last write
  int m_Depth = 0;        // ancestors + 1: parents are written back before their children
  glm::vec3 m_Scale{1.0f};
};

}  // namespace engine
