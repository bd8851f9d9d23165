/*
 * Keeps a low-level joint matched to the bodies it ties together. Setters and enabling only record
 * what is wanted; prepare, run before each step, builds, replaces or drops the link and then lets
 * the subclass sync it.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Joint::~Joint() { release(); }

void Joint::release() {
  if (!m_Registered) return;
  PhysicsSystem& sys = PhysicsSystem::instance();
  if (m_Link) sys.world().destroyJoint(m_Link);
  // Both onDestroy and the destructor come here, so the pointer is cleared to keep the link from
  // being destroyed twice.
  m_Link = nullptr;
  sys.remove(this);
}

void Joint::setConnectedBody(Rigidbody* body) {
  m_ConnectedBody = body;
  m_Rebuild = true;
  configurationChanged();
}

void Joint::setAnchor(const glm::vec3& a) {
  m_Anchor = a;
  // Does not force a rebuild by itself; a subclass that needs one asks for it in
  // configurationChanged.
  configurationChanged();
}

bool Joint::isActing() const { return m_Link && m_Link->inWorld(); }

void Joint::awake() {
  // A joint needs a body of its own to act on.
  if (!gameObject()->getComponent<Rigidbody>()) gameObject()->addComponent<Rigidbody>();
}

void Joint::onEnable() {
  PhysicsSystem::instance().add(this);
  if (m_Link) m_Link->setEnabled(true);
}

// The link is kept but taken out of the simulation, so enabling again can reuse it.
void Joint::onDisable() {
  if (m_Link) m_Link->setEnabled(false);
}

void Joint::onDestroy() { release(); }

void Joint::prepare() {
  if (!isActiveAndEnabled()) return;
  PhysicsWorld& world = PhysicsSystem::instance().world();
  auto drop = [&] {
    if (m_Link) world.destroyJoint(m_Link);
    m_Link = nullptr;
  };
  if (!m_Self || m_Self->gameObject() != gameObject())
    m_Self = gameObject()->getComponent<Rigidbody>();
  Rigidbody* self = m_Self.get();
  Rigidbody* other = m_ConnectedBody.get();
  // A connected body that was destroyed breaks the joint until another one is set.
  if (!self || !self->body() || (m_ConnectedBody.id() && !other)) {
    drop();
    return;
  }
  if (other && !other->body()) return;  // not simulated yet
  // Either Rigidbody may have got a new low-level body since the link was built, so the link's
  // ends are compared with the current ones.
  if (m_Link &&
      (m_Link->body() != self->body() || m_Link->connected() != (other ? other->body() : nullptr)))
    m_Rebuild = true;
  if (m_Rebuild || !m_Link) {
    drop();
    m_Link = build(*self, other);
    m_Rebuild = false;
  }
  if (m_Link) sync(*self);
}

}  // namespace engine
