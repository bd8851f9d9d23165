/*
 * Keeps the body settings on the component and mirrors them into a PhysicsBody that is created on
 * the first enable. Setters store the value first and forward it if the body exists; onEnable
 * applies the whole set, so earlier changes are not lost. Disabling keeps the body for reuse, and
 * release destroys it. synced_ holds the signature of the transform chain as it was when this
 * class last copied the object's pose into the body.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(Rigidbody, "Rigidbody") {
  t.field("mass", &Rigidbody::mass_)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::isKinematic_)
      .field("constraints", &Rigidbody::constraints_)
      .field("inertiaScale", &Rigidbody::inertiaScale_)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
      .field("maxTilt", &Rigidbody::maxTilt_);
}

Rigidbody::~Rigidbody() { release(); }

// Reached from both onDestroy and the destructor; the null check makes the second call do nothing.
// The component leaves the system before its body is destroyed, so the system does not list it
// with a dead body.
void Rigidbody::release() {
  if (!body_) return;
  PhysicsSystem& sys = PhysicsSystem::instance();
  sys.remove(this);
  sys.world().destroyBody(body_);
  body_ = nullptr;
}

void Rigidbody::applySettings() {
  if (!body_) return;
  body_->setType(isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic);
  body_->setMass(mass_);
  body_->setUseGravity(useGravity_);
  body_->setInertiaScale(inertiaScale_);
  body_->setMaxAngularVelocity(maxAngularVelocity_);
  body_->setMaxTilt(glm::radians(maxTilt_));
  body_->setStaticSweep(staticSweep_);
  using C = RigidbodyConstraints;
  // A frozen axis gets factor 0 and a free one 1: FreezePositionY alone gives the linear factor
  // (1, 0, 1).
  auto freeAxis = [&](C bit) { return any(constraints_, bit) ? 0.0f : 1.0f; };
  body_->setLinearFactor({freeAxis(C::FreezePositionX), freeAxis(C::FreezePositionY), freeAxis(C::FreezePositionZ)});
  body_->setAngularFactor({freeAxis(C::FreezeRotationX), freeAxis(C::FreezeRotationY), freeAxis(C::FreezeRotationZ)});
}

void Rigidbody::onEnable() {
  PhysicsSystem& sys = PhysicsSystem::instance();
  if (!body_) {
    body_ = sys.world().createBody(true);
    body_->setUser(this);
    sys.add(this);
  }
  applySettings();
  body_->setLayer(gameObject()->layer());
  Transform& t = transform();
  // The pose is set while the body is not yet enabled, so it enters the simulation where the
  // object is now and not where it was when disabled.
  body_->setPose(t.position(), t.rotation());
  // A reactivated body starts from rest where its object now is.
  body_->setVelocity(glm::vec3(0.0f));
  body_->setAngularVelocity(glm::vec3(0.0f));
  // Also fills depth_, which the later signature calls in setPosition and setRotation leave as it
  // is.
  synced_ = PhysicsSystem::chainSignature(t, &depth_);
  body_->setEnabled(true);
  sys.add(this);
  sys.refreshColliders(*gameObject());
}

// The body stays allocated, so settings changed while disabled still reach it. The colliders are
// refreshed after the switch, once the new state is in place.
void Rigidbody::onDisable() {
  if (!body_) return;
  body_->setEnabled(false);
  PhysicsSystem::instance().refreshColliders(*gameObject());
}

void Rigidbody::onDestroy() { release(); }

void Rigidbody::setMass(float mass) {
  mass_ = mass;
  if (body_) body_->setMass(mass);
}

void Rigidbody::setInertiaScale(float scale) {
  inertiaScale_ = scale;
  if (body_) body_->setInertiaScale(scale);
}

void Rigidbody::setMaxAngularVelocity(float limit) {
  maxAngularVelocity_ = limit;
  if (body_) body_->setMaxAngularVelocity(limit);
}

void Rigidbody::setStaticSweep(float step) {
  staticSweep_ = step;
  if (body_) body_->setStaticSweep(step);
}

// Stored in degrees, handed to the body in radians: 90 becomes about 1.571.
void Rigidbody::setMaxTilt(float degrees) {
  maxTilt_ = degrees;
  if (body_) body_->setMaxTilt(glm::radians(degrees));
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  if (body_) body_->setUseGravity(use);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (body_) body_->setType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

// The freeze bits become factors in applySettings, so the other settings are sent again along with
// them.
void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  applySettings();
}

// A force given while the body is missing or disabled is dropped, not saved for the next enable.
void Rigidbody::addForce(const glm::vec3& force) {
  if (body_ && body_->enabled()) body_->addForce(force);
}

void Rigidbody::addImpulse(const glm::vec3& impulse) {
  if (body_ && body_->enabled()) body_->addImpulse(impulse);
}

// The body answers only while it is enabled; otherwise the object may have been moved without it,
// so the transform is used.
glm::vec3 Rigidbody::position() const {
  return body_ && body_->enabled() ? body_->position() : transform().position();
}

glm::quat Rigidbody::rotation() const {
  return body_ && body_->enabled() ? body_->rotation() : transform().rotation();
}

// Moves the object and the body together. The body also takes the transform's rotation, which
// replaces its own if the two differ.
void Rigidbody::setPosition(const glm::vec3& p) {
  transform().setPosition(p);
  if (!body_) return;
  body_->setPose(p, transform().rotation());
  // Taken after the transform is written, so the signature already includes this move.
  synced_ = PhysicsSystem::chainSignature(transform());
}

void Rigidbody::setRotation(const glm::quat& q) {
  transform().setRotation(q);
  if (!body_) return;
  body_->setPose(transform().position(), q);
  synced_ = PhysicsSystem::chainSignature(transform());
}

// Unlike position, this does not ask whether the body is enabled. A velocity set while it is
// disabled is stored on the body but cleared by the next onEnable.
glm::vec3 Rigidbody::velocity() const { return body_ ? body_->velocity() : glm::vec3(0.0f); }
void Rigidbody::setVelocity(const glm::vec3& v) {
  if (body_) body_->setVelocity(v);
}
glm::vec3 Rigidbody::angularVelocity() const { return body_ ? body_->angularVelocity() : glm::vec3(0.0f); }
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (body_) body_->setAngularVelocity(w);
}
// Without a body there is no mass centre to ask for, so the object's position stands in.
glm::vec3 Rigidbody::worldCenterOfMass() const { return body_ ? body_->centerOfMass() : transform().position(); }

}  // namespace engine
