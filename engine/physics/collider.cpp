/*
 * Keeps the physics system informed about a collider: enabling, disabling and changed settings all
 * end in refreshColliders for the whole object, while the destructor removes the collider for
 * good.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(Collider, "Collider") {
  t.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

Collider::~Collider() {
  if (!registered_) return;
  PhysicsSystem& sys = PhysicsSystem::instance();
  // The collider's own body goes first, while the collider is still known to the system.
  if (own_) sys.world().destroyBody(own_);
  own_ = nullptr;
  sys.remove(this);
}

void Collider::onEnable() {
  PhysicsSystem& sys = PhysicsSystem::instance();
  // Registered before the refresh, so that the refresh can already find it.
  sys.add(this);
  sys.refreshColliders(*gameObject());
}

void Collider::onDisable() { PhysicsSystem::instance().refreshColliders(*gameObject()); }

void Collider::changed() {
  // While inactive the new value is just stored; onEnable refreshes later.
  if (isActiveAndEnabled()) PhysicsSystem::instance().refreshColliders(*gameObject());
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  changed();
}

void Collider::setCenter(const glm::vec3& c) {
  center_ = c;
  changed();
}

// Looks only on the collider's own object, not its parents, and skips disabled bodies.
Rigidbody* Collider::attachedRigidbody() const {
  if (!isActiveAndEnabled()) return nullptr;
  for (Rigidbody* rb : gameObject()->getComponents<Rigidbody>())
    if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace engine
