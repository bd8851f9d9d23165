// Base of the collider components. A collider on an object with a Rigidbody is part of that
// body; without one it is static (it may still be moved through its Transform). A trigger
// reports contacts through onTriggerEnter/onTriggerExit instead of pushing things.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
  ENGINE_COMPONENT(Collider, Component)
 public:
  ~Collider() override;

  bool isTrigger() const { return m_IsTrigger; }
  void setTrigger(bool trigger);
  // Offset in the object's local space.
  glm::vec3 center() const { return m_Center; }
  void setCenter(const glm::vec3& c);

  // The Rigidbody this collider moves with, or nullptr when it is static.
  Rigidbody* attachedRigidbody() const;

  // The geometry in the owner frame of the object, scaled by the object's world scale.
  virtual ShapeSpec shapeSpec(const glm::vec3& lossyScale) const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  // Size or offset changed.
  void changed();

 private:
  friend class PhysicsSystem;
  bool m_IsTrigger = false;
  glm::vec3 m_Center{0.0f};

  PhysicsBody* m_Own = nullptr;  // static colliders and triggers have a body of their own
  bool m_Registered = false;
  uint64_t m_Synced = 0;
  glm::vec3 m_Scale{1.0f};
};

}  // namespace engine
