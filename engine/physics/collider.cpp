/*
 * Keeps the physics system informed as a collider is enabled, disabled, edited or destroyed. Each
 * change refreshes all colliders of the object through the system, which reads their current
 * state.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (!m_Registered) return;
  PhysicsSystem& sys = PhysicsSystem::instance();
  // Only a body of the collider's own is destroyed here, not the Rigidbody's.
  if (m_Own) sys.world().destroyBody(m_Own);
  m_Own = nullptr;
  sys.remove(this);
}

void Collider::onEnable() {
  PhysicsSystem& sys = PhysicsSystem::instance();
  sys.add(this);
  sys.refreshColliders(*gameObject());
}

void Collider::onDisable() { PhysicsSystem::instance().refreshColliders(*gameObject()); }

void Collider::changed() {
  // While disabled, new values are just stored; onEnable refreshes and picks them up.
  if (isActiveAndEnabled()) PhysicsSystem::instance().refreshColliders(*gameObject());
}

void Collider::setTrigger(bool trigger) {
  if (trigger == m_IsTrigger) return;
  m_IsTrigger = trigger;
  changed();
}

void Collider::setCenter(const glm::vec3& c) {
  m_Center = c;
  changed();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!isActiveAndEnabled()) return nullptr;
  for (Rigidbody* rb : gameObject()->getComponents<Rigidbody>())
    if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace engine
