/*
 * Holds the body's settings in members and forwards them to a PhysicsBody that exists only from
 * the first enable until release(). Disabling keeps that body but switches it off, and enabling
 * again reloads its settings, layer and pose and clears its motion. Setters therefore work before
 * there is a body: the value waits in its member until applySettings() sends it. Code that moves
 * the body also moves the Transform and records the chain signature afterwards, so that the two
 * stay in step.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"

namespace engine {

Rigidbody::~Rigidbody() { release(); }

// Reached from both onDestroy() and the destructor; clearing the pointer makes the second call do
// nothing.
void Rigidbody::release() {
  if (!m_Body) return;
  PhysicsSystem& sys = PhysicsSystem::instance();
  sys.remove(this);
  sys.world().destroyBody(m_Body);
  m_Body = nullptr;
}

void Rigidbody::applySettings() {
  if (!m_Body) return;
  m_Body->setType(m_IsKinematic ? BodyType::Kinematic : BodyType::Dynamic);
  m_Body->setMass(m_Mass);
  m_Body->setUseGravity(m_UseGravity);
  m_Body->setInertiaScale(m_InertiaScale);
  m_Body->setMaxAngularVelocity(m_MaxAngularVelocity);
  m_Body->setMaxTilt(glm::radians(m_MaxTilt));
  m_Body->setStaticSweep(m_StaticSweep);
  using C = RigidbodyConstraints;
  // A frozen axis gets factor 0 and a free one 1, so FreezePositionY alone gives a linear factor
  // of (1, 0, 1).
  auto freeAxis = [&](C bit) { return any(m_Constraints, bit) ? 0.0f : 1.0f; };
  m_Body->setLinearFactor(
      {freeAxis(C::FreezePositionX), freeAxis(C::FreezePositionY), freeAxis(C::FreezePositionZ)});
  m_Body->setAngularFactor(
      {freeAxis(C::FreezeRotationX), freeAxis(C::FreezeRotationY), freeAxis(C::FreezeRotationZ)});
}

void Rigidbody::onEnable() {
  PhysicsSystem& sys = PhysicsSystem::instance();
  if (!m_Body) {
    m_Body = sys.world().createBody(true);
    m_Body->setUser(this);
    sys.add(this);
  }
  applySettings();
  m_Body->setLayer(gameObject()->layer());
  Transform& t = transform();
  m_Body->setPose(t.position(), t.rotation());
  // A reactivated body starts from rest where its object now is.
  m_Body->setVelocity(glm::vec3(0.0f));
  m_Body->setAngularVelocity(glm::vec3(0.0f));
  // Taken after the pose is copied, so it describes the Transform the body now matches; the call
  // also fills in the depth used to order write-backs.
  m_Synced = PhysicsSystem::chainSignature(t, &m_Depth);
  // Switched on only now, when the settings, pose and velocities are all current.
  m_Body->setEnabled(true);
  sys.add(this);
  sys.refreshColliders(*gameObject());
}

void Rigidbody::onDisable() {
  if (!m_Body) return;
  m_Body->setEnabled(false);
  PhysicsSystem::instance().refreshColliders(*gameObject());
}

void Rigidbody::onDestroy() { release(); }

void Rigidbody::setMass(float mass) {
  m_Mass = mass;
  if (m_Body) m_Body->setMass(mass);
}

void Rigidbody::setInertiaScale(float scale) {
  m_InertiaScale = scale;
  if (m_Body) m_Body->setInertiaScale(scale);
}

void Rigidbody::setMaxAngularVelocity(float limit) {
  m_MaxAngularVelocity = limit;
  if (m_Body) m_Body->setMaxAngularVelocity(limit);
}

void Rigidbody::setStaticSweep(float step) {
  m_StaticSweep = step;
  if (m_Body) m_Body->setStaticSweep(step);
}

void Rigidbody::setMaxTilt(float degrees) {
  m_MaxTilt = degrees;
  if (m_Body) m_Body->setMaxTilt(glm::radians(degrees));
}

void Rigidbody::setUseGravity(bool use) {
  m_UseGravity = use;
  if (m_Body) m_Body->setUseGravity(use);
}

void Rigidbody::setKinematic(bool kinematic) {
  m_IsKinematic = kinematic;
  if (m_Body) m_Body->setType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  m_Constraints = c;
  // The freeze bits are turned into factors only in applySettings(), so the other settings are
  // sent again with them.
  applySettings();
}

void Rigidbody::addForce(const glm::vec3& force) {
  // A force given while the body is disabled is dropped, not saved for later.
  if (m_Body && m_Body->enabled()) m_Body->addForce(force);
}

void Rigidbody::addImpulse(const glm::vec3& impulse) {
  if (m_Body && m_Body->enabled()) m_Body->addImpulse(impulse);
}

glm::vec3 Rigidbody::position() const {
  // While disabled, the Transform is the reference, as onEnable() will copy it into the body.
  return m_Body && m_Body->enabled() ? m_Body->position() : transform().position();
}

glm::quat Rigidbody::rotation() const {
  return m_Body && m_Body->enabled() ? m_Body->rotation() : transform().rotation();
}

void Rigidbody::setPosition(const glm::vec3& p) {
  transform().setPosition(p);
  if (!m_Body) return;
  m_Body->setPose(p, transform().rotation());
  // Must follow the Transform write, or the signature would describe the old position.
  m_Synced = PhysicsSystem::chainSignature(transform());
}

void Rigidbody::setRotation(const glm::quat& q) {
  transform().setRotation(q);
  if (!m_Body) return;
  m_Body->setPose(transform().position(), q);
  m_Synced = PhysicsSystem::chainSignature(transform());
}

glm::vec3 Rigidbody::velocity() const { return m_Body ? m_Body->velocity() : glm::vec3(0.0f); }
void Rigidbody::setVelocity(const glm::vec3& v) {
  // A velocity set while disabled does not last, because onEnable() resets it to zero.
  if (m_Body) m_Body->setVelocity(v);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return m_Body ? m_Body->angularVelocity() : glm::vec3(0.0f);
}
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (m_Body) m_Body->setAngularVelocity(w);
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
  return m_Body ? m_Body->centerOfMass() : transform().position();
}

}  // namespace engine
