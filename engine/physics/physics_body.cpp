#include "engine/physics/physics_body.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kMinMass = 1e-4f;
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& s) {
  switch (s.type) {
    case ShapeSpec::Type::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
    case ShapeSpec::Type::Capsule: {
      float r = std::max(s.radius, kMinSize);
      float cylinder = std::max(0.0f, s.height - 2.0f * r);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeSpec::Type::Box: {
      glm::vec3 half = glm::max(s.size * 0.5f, glm::vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(bt::vec(half));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
      return box;
    }
  }
  return nullptr;
}

float volume(const ShapeSpec& s) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (s.type) {
    case ShapeSpec::Type::Sphere:
      return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    case ShapeSpec::Type::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
      return pi * s.radius * s.radius * cylinder + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    }
    case ShapeSpec::Type::Box:
      return s.size.x * s.size.y * s.size.z;
  }
  return 0.0f;
}

}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, uint32_t id, bool rigid)
    : world_(world),
      id_(id),
      rigid_(rigid),
      type_(rigid ? BodyType::Dynamic : BodyType::Static),
      compound_(std::make_unique<btCompoundShape>()),
      comOffset_(std::make_unique<btTransform>(btTransform::getIdentity())),
      followOffset_(std::make_unique<btTransform>(btTransform::getIdentity())) {
  triggerPose_ = std::make_unique<btTransform>(btTransform::getIdentity());
  if (rigid_) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    // Defaults: a little angular drag, friction 0.6, no bounce.
    info.m_angularDamping = 0.05f;
    info.m_friction = 0.6f;
    object_ = std::make_unique<btRigidBody>(info);
  } else {
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(compound_.get());
    object_->setFriction(0.6f);
  }
  object_->setUserPointer(this);
  applyFlags();
  applyMassProps();
}

PhysicsBody::~PhysicsBody() = default;

btRigidBody* PhysicsBody::bulletRigidBody() const {
  return rigid_ ? static_cast<btRigidBody*>(object_.get()) : nullptr;
}

void* PhysicsBody::shapeUser(int index) const {
  if (index < 0 || index >= shapeCount()) return nullptr;
  return specs_[index].user;
}

btTransform PhysicsBody::ownerPose() const { return object_->getWorldTransform() * comOffset_->inverse(); }

void PhysicsBody::placeBody(const btTransform& owner) {
  btTransform t = owner * *comOffset_;
  object_->setWorldTransform(t);
  object_->setInterpolationWorldTransform(t);
  sweepValid_ = false;  // a teleport is not swept
  if (inWorld_) {
    world_.bullet().updateSingleAabb(object_.get());
    world_.moveTriggerProxy(*this);
  }
}

void PhysicsBody::applyFlags() {
  int flags = object_->getCollisionFlags();
  flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (type_ == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (type_ == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object_->setCollisionFlags(flags);
  // Plain colliders only move when we place them (and refresh their bounds then); rigid
  // bodies never sleep, so nothing is left hanging when the world changes under them.
  object_->forceActivationState(rigid_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsBody::applyGravity() {
  btRigidBody* rb = bulletRigidBody();
  if (!rb) return;
  int flags = rb->getFlags();
  if (useGravity_) {
    rb->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(bt::vec(world_.gravity()));
  } else {
    rb->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsBody::applyMassProps() {
  btRigidBody* rb = bulletRigidBody();
  if (!rb) return;
  if (type_ == BodyType::Dynamic) {
    btVector3 inertia(0, 0, 0);
    if (specs_.empty()) {
      // No collider: inertia of a 1 m ball, so the body still turns sensibly.
      inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
    } else {
      rb->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    }
    inertia *= inertiaScale_;
    rb->setMassProps(mass_, inertia);
  } else {
    rb->setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic body must not be, or Bullet
    // neither moves it nor lets it wake anything.
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  }
  rb->updateInertiaTensor();
  applyGravity();
}

void PhysicsBody::setInertiaScale(float scale) {
  scale = std::max(scale, 1e-3f);
  if (scale == inertiaScale_) return;
  inertiaScale_ = scale;
  applyMassProps();
}

void PhysicsBody::setStaticSweep(float step) {
  const float next = std::max(step, 0.0f);
  if (next == staticSweep_) return;
  world_.swept_ += (next > 0.0f) - (staticSweep_ > 0.0f);
  staticSweep_ = next;
  sweepValid_ = false;
}

void PhysicsBody::setMaxAngularVelocity(float limit) {
  const float next = std::max(limit, 0.0f);
  if (next == maxAngularVelocity_) return;
  world_.capped_ += (next > 0.0f) - (maxAngularVelocity_ > 0.0f);
  maxAngularVelocity_ = next;
}

void PhysicsBody::addToWorld() {
  if (inWorld_) return;
  int group = static_cast<int>(1u << layer_);
  if (btRigidBody* rb = bulletRigidBody()) {
    world_.bullet().addRigidBody(rb, group, -1);
  } else {
    world_.bullet().addCollisionObject(object_.get(), group, -1);
  }
  applyFlags();
  inWorld_ = true;
  sweepValid_ = false;
  ++shapeVersion_;
  world_.solidStaticsDirty_ = true;
  world_.addTriggerProxy(*this);
  if (trigger_) ++world_.triggersInWorld_;
}

void PhysicsBody::removeFromWorld() {
  if (!inWorld_) return;
  world_.removeTriggerProxy(*this);
  if (btRigidBody* rb = bulletRigidBody()) {
    world_.bullet().removeRigidBody(rb);
  } else {
    world_.bullet().removeCollisionObject(object_.get());
  }
  inWorld_ = false;
  world_.solidStaticsDirty_ = true;
  if (trigger_) --world_.triggersInWorld_;
}

void PhysicsBody::setType(BodyType type) {
  if (rigid_ && type == BodyType::Static) type = BodyType::Kinematic;
  if (!rigid_ && type == BodyType::Dynamic) type = BodyType::Kinematic;
  if (type == type_) return;
  // Bullet keeps a body's static/kinematic nature in lists built when it is added, so the
  // switch happens outside the world.
  bool was = inWorld_;
  removeFromWorld();
  type_ = type;
  applyFlags();
  applyMassProps();
  if (btRigidBody* rb = bulletRigidBody()) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
  }
  if (was) addToWorld();
}

void PhysicsBody::setShapes(std::span<const ShapeSpec> shapes) {
  btTransform owner = ownerPose();
  bool was = inWorld_;
  removeFromWorld();

  specs_.assign(shapes.begin(), shapes.end());
  ++shapeVersion_;
  shapes_.clear();
  for (const ShapeSpec& s : specs_) shapes_.push_back(makeShape(s));
  compound_ = std::make_unique<btCompoundShape>();

  btCollisionShape* root = compound_.get();
  if (specs_.size() == 1) {
    *comOffset_ = bt::pose(specs_[0].position, specs_[0].rotation);
    root = shapes_[0].get();
  } else if (specs_.empty()) {
    comOffset_->setIdentity();
  } else {
    glm::vec3 centroid(0.0f);
    float total = 0.0f;
    for (const ShapeSpec& s : specs_) {
      float v = std::max(volume(s), 1e-9f);
      centroid += s.position * v;
      total += v;
    }
    centroid /= total;
    for (size_t i = 0; i < specs_.size(); ++i)
      compound_->addChildShape(bt::pose(specs_[i].position - centroid, specs_[i].rotation), shapes_[i].get());
    comOffset_->setIdentity();
    comOffset_->setOrigin(bt::vec(centroid));
  }
  object_->setCollisionShape(root);
  // Continuous collision for moving bodies: a part swept faster than its own thickness in one
  // sub-step (a hand flung by the steering) stops at what it would pass through, a wall face
  // most of all.
  float thinnest = 0.0f;
  for (const ShapeSpec& s : specs_) {
    const float r = s.type == ShapeSpec::Type::Box ? std::min({s.size.x, s.size.y, s.size.z}) * 0.5f : s.radius;
    thinnest = thinnest > 0.0f ? std::min(thinnest, r) : r;
  }
  if (rigid_ && thinnest > 0.0f) {
    object_->setCcdMotionThreshold(thinnest);
    object_->setCcdSweptSphereRadius(thinnest * 0.8f);
  }
  sweepRadius_ = thinnest * 0.8f;
  placeBody(owner);
  applyMassProps();
  if (was) addToWorld();
}

void PhysicsBody::setLayer(int layer) {
  if (!PhysicsLayers::valid(layer) || layer == layer_) return;
  bool was = inWorld_;
  removeFromWorld();
  layer_ = layer;
  if (was) addToWorld();
}

void PhysicsBody::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  bool was = inWorld_;
  removeFromWorld();
  trigger_ = trigger;
  applyFlags();
  if (was) addToWorld();
}

void PhysicsBody::setMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  applyMassProps();
}

void PhysicsBody::setUseGravity(bool use) {
  useGravity_ = use;
  applyGravity();
}

void PhysicsBody::setLinearFactor(const glm::vec3& factor) {
  linearFactor_ = factor;
  if (btRigidBody* rb = bulletRigidBody()) {
    rb->setLinearFactor(bt::vec(factor));
    rb->setLinearVelocity(rb->getLinearVelocity() * bt::vec(factor));
  }
}

void PhysicsBody::setAngularFactor(const glm::vec3& factor) {
  angularFactor_ = factor;
  if (btRigidBody* rb = bulletRigidBody()) {
    rb->setAngularFactor(bt::vec(factor));
    rb->setAngularVelocity(rb->getAngularVelocity() * bt::vec(factor));
  }
}

glm::vec3 PhysicsBody::position() const { return bt::vec(ownerPose().getOrigin()); }
glm::quat PhysicsBody::rotation() const { return bt::quat(ownerPose().getRotation()); }
float PhysicsBody::extentAlong(const glm::vec3& d) const {
  const glm::vec3 origin = position();
  const glm::quat turn = rotation();
  float best = 0.0f;
  bool any = false;
  for (const ShapeSpec& s : specs_) {
    const glm::vec3 c = origin + turn * s.position;
    const glm::quat r = turn * s.rotation;
    float reach = glm::dot(c, d);
    switch (s.type) {
      case ShapeSpec::Type::Sphere:
        reach += s.radius;
        break;
      case ShapeSpec::Type::Capsule: {
        glm::vec3 axis(0.0f);
        axis[s.direction] = 1.0f;
        const float half = std::max(0.0f, s.height * 0.5f - s.radius);
        reach += std::abs(glm::dot(r * axis, d)) * half + s.radius;
        break;
      }
      case ShapeSpec::Type::Box:
        for (int i = 0; i < 3; ++i) {
          glm::vec3 axis(0.0f);
          axis[i] = 1.0f;
          reach += std::abs(glm::dot(r * axis, d)) * s.size[i] * 0.5f;
        }
        break;
    }
    best = any ? std::max(best, reach) : reach;
    any = true;
  }
  return best;
}

glm::vec3 PhysicsBody::centerOfMass() const { return bt::vec(object_->getWorldTransform().getOrigin()); }

void PhysicsBody::setPose(const glm::vec3& position, const glm::quat& rotation) {
  placeBody(bt::pose(position, rotation));
  if (btRigidBody* rb = bulletRigidBody()) {
    if (type_ == BodyType::Kinematic) {
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
}

glm::vec3 PhysicsBody::velocity() const {
  btRigidBody* rb = bulletRigidBody();
  return rb ? bt::vec(rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsBody::setVelocity(const glm::vec3& v) {
  if (btRigidBody* rb = bulletRigidBody(); rb && type_ == BodyType::Dynamic)
    rb->setLinearVelocity(bt::vec(v * linearFactor_));
}

glm::vec3 PhysicsBody::angularVelocity() const {
  btRigidBody* rb = bulletRigidBody();
  return rb ? bt::vec(rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsBody::setAngularVelocity(const glm::vec3& w) {
  if (btRigidBody* rb = bulletRigidBody(); rb && type_ == BodyType::Dynamic)
    rb->setAngularVelocity(bt::vec(w * angularFactor_));
}

void PhysicsBody::addForce(const glm::vec3& force) {
  if (btRigidBody* rb = bulletRigidBody(); rb && type_ == BodyType::Dynamic) rb->applyCentralForce(bt::vec(force));
}

void PhysicsBody::addImpulse(const glm::vec3& impulse) {
  if (btRigidBody* rb = bulletRigidBody(); rb && type_ == BodyType::Dynamic) rb->applyCentralImpulse(bt::vec(impulse));
}

void PhysicsBody::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    addToWorld();
  } else {
    removeFromWorld();
  }
  world_.onBodyInWorldChanged(*this);
}

void PhysicsBody::follow(PhysicsBody* leader, const glm::vec3& position, const glm::quat& rotation) {
  if (leader == this) leader = nullptr;
  if ((leader_ != nullptr) != (leader != nullptr)) world_.followers_ += leader ? 1 : -1;
  leader_ = leader;
  *followOffset_ = bt::pose(position, rotation);
  if (leader_) placeBody(leader_->ownerPose() * *followOffset_);
}

glm::vec3 PhysicsBody::ownerToBody(const glm::vec3& p) const { return bt::vec(comOffset_->invXform(bt::vec(p))); }

}  // namespace engine
