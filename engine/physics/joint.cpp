/*
 * Keeps a low-level constraint matched to a joint component and its bodies. Enabling adds the
 * joint to the physics system, whose call to prepare before a step builds, rebuilds or syncs the
 * link. The setters only store values, mark a rebuild or notify the subclass. Disabling keeps the
 * link for reuse, while release destroys it.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(Joint, "Joint") { t.field("connectedBody", &Joint::connectedBody_).field("anchor", &Joint::anchor_); }

Joint::~Joint() { release(); }

void Joint::release() {
  // Reached from both onDestroy and the destructor; an unregistered joint has nothing to undo.
  if (!registered_) return;
  PhysicsSystem& sys = PhysicsSystem::instance();
  if (link_) sys.world().destroyJoint(link_);
  link_ = nullptr;
  sys.remove(this);
}

void Joint::setConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  rebuild_ = true;
  configurationChanged();
}

void Joint::setAnchor(const glm::vec3& a) {
  anchor_ = a;
  configurationChanged();
}

bool Joint::isActing() const { return link_ && link_->inWorld(); }

void Joint::awake() {
  // A joint needs a body of its own to act on.
  if (!gameObject()->getComponent<Rigidbody>()) gameObject()->addComponent<Rigidbody>();
}

void Joint::onEnable() {
  PhysicsSystem::instance().add(this);
  if (link_) link_->setEnabled(true);
}

void Joint::onDisable() {
  if (link_) link_->setEnabled(false);
}

void Joint::onDestroy() { release(); }

void Joint::prepare() {
  if (!isActiveAndEnabled()) return;
  PhysicsWorld& world = PhysicsSystem::instance().world();
  auto drop = [&] {
    if (link_) world.destroyJoint(link_);
    link_ = nullptr;
  };
  if (!self_ || self_->gameObject() != gameObject()) self_ = gameObject()->getComponent<Rigidbody>();
  Rigidbody* self = self_.get();
  Rigidbody* other = connectedBody_.get();
  // A connected body that was destroyed breaks the joint until another one is set.
  if (!self || !self->body() || (connectedBody_.id() && !other)) {
    drop();
    return;
  }
  if (other && !other->body()) return;  // not simulated yet
  // The link stays tied to the low-level bodies it was built with, so a body that has since
  // changed is found by comparing pointers.
  if (link_ && (link_->body() != self->body() || link_->connected() != (other ? other->body() : nullptr)))
    rebuild_ = true;
  if (rebuild_ || !link_) {
    // The old link goes first, so a joint holds at most one constraint.
    drop();
    link_ = build(*self, other);
    rebuild_ = false;
  }
  if (link_) sync(*self);
}

}  // namespace engine
