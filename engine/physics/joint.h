// Base of the joint components. A joint ties the Rigidbody on its own object to a connected
// Rigidbody, or to the world when there is none. The constraint is built at the next physics
// step after the joint is enabled or reconfigured; disabling or destroying the joint removes
// it from the simulation at once.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsJoint;
class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
  ENGINE_COMPONENT(Joint, Component)
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return m_ConnectedBody.get(); }
  void setConnectedBody(Rigidbody* body);
  // Local to this object.
  glm::vec3 anchor() const { return m_Anchor; }
  void setAnchor(const glm::vec3& a);

  // True while the constraint takes part in the simulation.
  bool isActing() const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Asks for the constraint to be built again at the next step.
  void rebuild() { m_Rebuild = true; }
  // The anchor or the connected body changed.
  virtual void configurationChanged() {}
  // Makes the low-level joint between the two bodies (connected may be null).
  virtual PhysicsJoint* build(Rigidbody& self, Rigidbody* connected) = 0;
  // Brings the built joint up to date before a step.
  virtual void sync(Rigidbody& self) { (void)self; }
  PhysicsJoint* link() const { return m_Link; }

  Ref<Rigidbody> m_ConnectedBody;
  glm::vec3 m_Anchor{0.0f};

 private:
  friend class PhysicsSystem;
  void release();
  // Called by the system before each step.
  void prepare();

  PhysicsJoint* m_Link = nullptr;
  Ref<Rigidbody> m_Self;
  bool m_Rebuild = true;
  bool m_Registered = false;
};

}  // namespace engine
