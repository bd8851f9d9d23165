/*
 * Wraps one Bullet collision object and keeps two frames in step: the owner's frame, which callers
 * set and read, and Bullet's body frame at the centre of mass, with m_ComOffset leading from the
 * first to the second. Setters store the value here and then push it to Bullet through the apply
 * methods. Changes of type, shapes, layer or trigger state take the body out of the world, apply
 * the change and put it back if it was in. Entering and leaving also keep the world's trigger
 * proxies, counters and dirty flag up to date.
 */
#include "engine/physics/physics_body.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// These floors apply only to the Bullet shape; volume() and the reach methods read the sizes in
// the spec unclamped.
constexpr float kMinSize = 1e-4f;
constexpr float kMinMass = 1e-4f;
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& s) {
  switch (s.type) {
    case ShapeSpec::Type::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
    case ShapeSpec::Type::Capsule: {
      float r = std::max(s.radius, kMinSize);
      // ShapeSpec height includes both caps, while Bullet wants only the part between them: height
      // 2 with radius 0.5 gives 1. A height below the diameter gives 0, a plain ball.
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
      // With a smallest half extent of 0.05 the margin is 0.0125; from 0.16 upwards it stays at
      // 0.04.
      box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
      return box;
    }
  }
  return nullptr;
}

// Weights the collider centres in setShapes. A capsule counts as its cylinder plus one full sphere
// for the two caps.
float volume(const ShapeSpec& s) {
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (s.type) {
    case ShapeSpec::Type::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeSpec::Type::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
      return kPi * s.radius * s.radius * cylinder +
             4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    case ShapeSpec::Type::Box: return s.size.x * s.size.y * s.size.z;
  }
  return 0.0f;
}

}  // namespace

// The body starts with an empty compound, so Bullet has a valid shape before setShapes runs, and
// it starts outside the world: m_InWorld stays false until addToWorld.
PhysicsBody::PhysicsBody(PhysicsWorld& world, uint32_t id, bool rigid)
    : m_World(world),
      m_Id(id),
      m_Rigid(rigid),
      m_Type(rigid ? BodyType::Dynamic : BodyType::Static),
      m_Compound(std::make_unique<btCompoundShape>()),
      m_ComOffset(std::make_unique<btTransform>(btTransform::getIdentity())),
      m_FollowOffset(std::make_unique<btTransform>(btTransform::getIdentity())) {
  m_TriggerPose = std::make_unique<btTransform>(btTransform::getIdentity());
  if (m_Rigid) {
    btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, m_Compound.get());
    // Defaults: a little angular drag, friction 0.6, no bounce.
    info.m_angularDamping = 0.05f;
    info.m_friction = 0.6f;
    m_Object = std::make_unique<btRigidBody>(info);
  } else {
    m_Object = std::make_unique<btCollisionObject>();
    m_Object->setCollisionShape(m_Compound.get());
    m_Object->setFriction(0.6f);
  }
  // Leads from a Bullet object back to its PhysicsBody.
  m_Object->setUserPointer(this);
  applyFlags();
  applyMassProps();
}

// Defined here because the unique_ptr members need the complete Bullet types. It does not call
// removeFromWorld, so the body must be out of the Bullet world by then. m_Object is declared after
// the shapes and therefore dies before them.
PhysicsBody::~PhysicsBody() = default;

// The cast holds because m_Rigid is set at construction and decides which class m_Object gets.
btRigidBody* PhysicsBody::bulletRigidBody() const {
  return m_Rigid ? static_cast<btRigidBody*>(m_Object.get()) : nullptr;
}

void* PhysicsBody::shapeUser(int index) const {
  if (index < 0 || index >= shapeCount()) return nullptr;
  return m_Specs[index].user;
}

// Undoes placeBody: body = owner * offset, so owner = body * inverse offset. With an offset of (1,
// 0, 0) and no rotation, a body at x = 5 has its owner at x = 4.
btTransform PhysicsBody::ownerPose() const {
  return m_Object->getWorldTransform() * m_ComOffset->inverse();
}

void PhysicsBody::placeBody(const btTransform& owner) {
  btTransform t = owner * *m_ComOffset;
  m_Object->setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms,
  // so setting both keeps a teleport from looking like fast motion.
  m_Object->setInterpolationWorldTransform(t);
  m_SweepValid = false;  // a teleport is not swept
  if (m_InWorld) {
    m_World.bullet().updateSingleAabb(m_Object.get());
    m_World.moveTriggerProxy(*this);
  }
}

// Rebuilds the three flags from m_Type and m_Trigger and leaves Bullet's other flags alone. A
// trigger still produces contacts but is not pushed by them.
void PhysicsBody::applyFlags() {
  int flags = m_Object->getCollisionFlags();
  flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (m_Type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (m_Type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (m_Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  m_Object->setCollisionFlags(flags);
  // Plain colliders only move when we place them (and refresh their bounds then); rigid
  // bodies never sleep, so nothing is left hanging when the world changes under them.
  m_Object->forceActivationState(m_Rigid ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsBody::applyGravity() {
  btRigidBody* rb = bulletRigidBody();
  if (!rb) return;
  int flags = rb->getFlags();
  if (m_UseGravity) {
    // While the flag is set, Bullet does not overwrite the body's gravity with the world's when
    // the body is added, so a body without gravity keeps its zero.
    rb->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(bt::vec(m_World.gravity()));
  } else {
    rb->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
}

// Must run after a change of type, mass, shapes or inertia scale, as inertia depends on all of
// them. Plain colliders have no mass and return at once.
void PhysicsBody::applyMassProps() {
  btRigidBody* rb = bulletRigidBody();
  if (!rb) return;
  if (m_Type == BodyType::Dynamic) {
    btVector3 inertia(0, 0, 0);
    if (m_Specs.empty()) {
      // No collider: inertia of a 1 m ball, so the body still turns sensibly.
      inertia.setValue(0.1f * m_Mass, 0.1f * m_Mass, 0.1f * m_Mass);
    } else {
      rb->getCollisionShape()->calculateLocalInertia(m_Mass, inertia);
    }
    inertia *= m_InertiaScale;
    rb->setMassProps(m_Mass, inertia);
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
  // Bullet reads an inertia of 0 as infinite, which would stop the body from turning, so the scale
  // stays above zero.
  scale = std::max(scale, 1e-3f);
  if (scale == m_InertiaScale) return;
  m_InertiaScale = scale;
  applyMassProps();
}

void PhysicsBody::setStaticSweep(float step) {
  const float next = std::max(step, 0.0f);
  if (next == m_StaticSweep) return;
  // m_Swept counts the bodies with a sweep, so it changes only when the sweep is switched on or
  // off: 0 to 0.1 adds 1, 0.1 to 0.2 adds 0, and 0.1 to 0 subtracts 1.
  m_World.m_Swept += (next > 0.0f) - (m_StaticSweep > 0.0f);
  m_StaticSweep = next;
  m_SweepValid = false;
  applyCcd();
}

void PhysicsBody::applyCcd() {
  // Continuous collision for moving bodies: a part swept faster than its own thickness in one
  // sub-step (a hand flung by the steering) stops at what it would pass through, a wall face
  // most of all. A body with the static sweep, in a world that keeps such bodies out of the
  // static boxes, has that instead: it stops at the same walls, and not at the other moving
  // bodies, which Bullet's sweep would clamp it at.
  const bool ccd =
      m_Rigid && m_Thinnest > 0.0f && (m_StaticSweep <= 0.0f || !m_World.keepsOutOfStatic());
  // A threshold of 0 switches Bullet's continuous collision off.
  m_Object->setCcdMotionThreshold(ccd ? m_Thinnest : 0.0f);
  m_Object->setCcdSweptSphereRadius(ccd ? m_SweepRadius : 0.0f);
}

void PhysicsBody::setMaxAngularVelocity(float limit) {
  const float next = std::max(limit, 0.0f);
  if (next == m_MaxAngularVelocity) return;
  // Counts capped bodies the way m_Swept counts swept ones: only a change between zero and
  // non-zero matters.
  m_World.m_Capped += (next > 0.0f) - (m_MaxAngularVelocity > 0.0f);
  m_MaxAngularVelocity = next;
}

void PhysicsBody::addToWorld() {
  if (m_InWorld) return;
  // The layer becomes the Bullet group bit, layer 3 giving 8. The mask of -1 accepts every group,
  // so the layer matrix plays no part in this call.
  int group = static_cast<int>(1u << m_Layer);
  if (btRigidBody* rb = bulletRigidBody()) {
    m_World.bullet().addRigidBody(rb, group, -1);
  } else {
    m_World.bullet().addCollisionObject(m_Object.get(), group, -1);
  }
  applyFlags();
  m_InWorld = true;
  m_SweepValid = false;
  // Marks the body as changed for the trigger pass even if its pose and shapes are the same as
  // when it left.
  ++m_ShapeVersion;
  m_World.m_SolidStaticsDirty = true;
  m_World.addTriggerProxy(*this);
  if (m_Trigger) ++m_World.m_TriggersInWorld;
}

void PhysicsBody::removeFromWorld() {
  if (!m_InWorld) return;
  m_World.removeTriggerProxy(*this);
  if (btRigidBody* rb = bulletRigidBody()) {
    m_World.bullet().removeRigidBody(rb);
  } else {
    m_World.bullet().removeCollisionObject(m_Object.get());
  }
  m_InWorld = false;
  m_World.m_SolidStaticsDirty = true;
  // Relies on m_Trigger still having the value it had on entry, which is why setTrigger removes
  // the body before changing it.
  if (m_Trigger) --m_World.m_TriggersInWorld;
}

void PhysicsBody::setType(BodyType type) {
  // A rigid body cannot be Static, nor a plain collider Dynamic; either request becomes Kinematic.
  if (m_Rigid && type == BodyType::Static) type = BodyType::Kinematic;
  if (!m_Rigid && type == BodyType::Dynamic) type = BodyType::Kinematic;
  if (type == m_Type) return;
  // Bullet keeps a body's static/kinematic nature in lists built when it is added, so the
  // switch happens outside the world.
  bool was = m_InWorld;
  removeFromWorld();
  m_Type = type;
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
  // Read before m_ComOffset changes. placeBody later applies the new offset to this pose, so the
  // owner stays where it was while the centre of mass moves.
  btTransform owner = ownerPose();
  bool was = m_InWorld;
  // Bullet must not hold the body while its old shapes are destroyed below.
  removeFromWorld();

  m_Specs.assign(shapes.begin(), shapes.end());
  ++m_ShapeVersion;
  m_Shapes.clear();
  for (const ShapeSpec& s : m_Specs) m_Shapes.push_back(makeShape(s));
  m_Compound = std::make_unique<btCompoundShape>();

  btCollisionShape* root = m_Compound.get();
  if (m_Specs.size() == 1) {
    *m_ComOffset = bt::pose(m_Specs[0].position, m_Specs[0].rotation);
    // The offset above carries the collider's own position and rotation, so the shape needs no
    // compound around it.
    root = m_Shapes[0].get();
  } else if (m_Specs.empty()) {
    m_ComOffset->setIdentity();
  } else {
    glm::vec3 centroid(0.0f);
    float total = 0.0f;
    for (const ShapeSpec& s : m_Specs) {
      // The tiny floor keeps total above zero when the colliders have no volume, so the division
      // below is defined.
      float v = std::max(volume(s), 1e-9f);
      centroid += s.position * v;
      total += v;
    }
    // A volume of 3 at x = 0 and one of 1 at x = 4 put the centroid at x = 1, and the children at
    // -1 and 3.
    centroid /= total;
    for (size_t i = 0; i < m_Specs.size(); ++i)
      m_Compound->addChildShape(bt::pose(m_Specs[i].position - centroid, m_Specs[i].rotation),
                                m_Shapes[i].get());
    m_ComOffset->setIdentity();
    m_ComOffset->setOrigin(bt::vec(centroid));
  }
  m_Object->setCollisionShape(root);
  float thinnest = 0.0f;
  for (const ShapeSpec& s : m_Specs) {
    const float r =
        s.type == ShapeSpec::Type::Box ? std::min({s.size.x, s.size.y, s.size.z}) * 0.5f : s.radius;
    thinnest = thinnest > 0.0f ? std::min(thinnest, r) : r;
  }
  m_Thinnest = thinnest;
  // A box of 0.2 x 1 x 2 gives a thinnest value of 0.1 and a swept sphere of radius 0.08, which
  // fits inside it.
  m_SweepRadius = thinnest * 0.8f;
  applyCcd();
  placeBody(owner);
  // Comes after setCollisionShape because the inertia is computed from the object's current shape.
  applyMassProps();
  if (was) addToWorld();
}

void PhysicsBody::setLayer(int layer) {
  if (!PhysicsLayers::valid(layer) || layer == m_Layer) return;
  // The group bit is handed to Bullet on entry, so a new layer takes effect only by adding the
  // body again.
  bool was = m_InWorld;
  removeFromWorld();
  m_Layer = layer;
  if (was) addToWorld();
}

void PhysicsBody::setTrigger(bool trigger) {
  if (trigger == m_Trigger) return;
  bool was = m_InWorld;
  removeFromWorld();
  m_Trigger = trigger;
  applyFlags();
  if (was) addToWorld();
}

void PhysicsBody::setMass(float mass) {
  // A mass of 0 would make Bullet treat the body as static.
  m_Mass = std::max(mass, kMinMass);
  applyMassProps();
}

void PhysicsBody::setUseGravity(bool use) {
  m_UseGravity = use;
  applyGravity();
}

void PhysicsBody::setLinearFactor(const glm::vec3& factor) {
  m_LinearFactor = factor;
  if (btRigidBody* rb = bulletRigidBody()) {
    rb->setLinearFactor(bt::vec(factor));
    // Drops the speed along an axis that has just been locked: factor (1, 0, 1) turns velocity (2,
    // 3, 4) into (2, 0, 4).
    rb->setLinearVelocity(rb->getLinearVelocity() * bt::vec(factor));
  }
}

void PhysicsBody::setAngularFactor(const glm::vec3& factor) {
  m_AngularFactor = factor;
  if (btRigidBody* rb = bulletRigidBody()) {
    rb->setAngularFactor(bt::vec(factor));
    rb->setAngularVelocity(rb->getAngularVelocity() * bt::vec(factor));
  }
}

glm::vec3 PhysicsBody::position() const { return bt::vec(ownerPose().getOrigin()); }
glm::quat PhysicsBody::rotation() const { return bt::quat(ownerPose().getRotation()); }
// Takes each collider's centre along d and adds its half extent in that direction. A sphere of
// radius 0.5 at x = 3 reaches 3.5 along +x.
float PhysicsBody::extentAlong(const glm::vec3& d) const {
  const glm::vec3 origin = position();
  const glm::quat turn = rotation();
  float best = 0.0f;
  bool any = false;
  for (const ShapeSpec& s : m_Specs) {
    const glm::vec3 c = origin + turn * s.position;
    const glm::quat r = turn * s.rotation;
    float reach = glm::dot(c, d);
    switch (s.type) {
      case ShapeSpec::Type::Sphere: reach += s.radius; break;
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
    // The first shape replaces the initial 0 outright, since a body behind the world origin has a
    // negative reach.
    best = any ? std::max(best, reach) : reach;
    any = true;
  }
  return best;
}

// Finds the farthest point itself and then its reach, for a pose that need not be the current one.
// `point` may be null, and is left untouched when there are no shapes.
float PhysicsBody::supportAlong(const btTransform& owner, const btVector3& d,
                                btVector3* point) const {
  // Ties (a face or a capsule's side square to d) take the middle, so the point does not
  // jump from one end to the other.
  auto side = [](btScalar x) { return x > 1e-4f ? btScalar(1) : x < -1e-4f ? btScalar(-1) : 0; };
  btScalar best = 0;
  bool any = false;
  for (const ShapeSpec& s : m_Specs) {
    const btTransform pose = owner * bt::pose(s.position, s.rotation);
    btVector3 p = pose.getOrigin();
    switch (s.type) {
      case ShapeSpec::Type::Sphere: p += d * s.radius; break;
      case ShapeSpec::Type::Capsule: {
        const btVector3 axis = pose.getBasis().getColumn(s.direction);
        const btScalar half = std::max(0.0f, s.height * 0.5f - s.radius);
        p += axis * (side(axis.dot(d)) * half) + d * s.radius;
        break;
      }
      case ShapeSpec::Type::Box:
        for (int i = 0; i < 3; ++i) {
          const btVector3 axis = pose.getBasis().getColumn(i);
          p += axis * (side(axis.dot(d)) * s.size[i] * 0.5f);
        }
        break;
    }
    const btScalar reach = p.dot(d);
    // Strictly greater, so of two shapes that reach equally far the first one keeps the point.
    if (!any || reach > best) {
      best = reach;
      if (point) *point = p;
    }
    any = true;
  }
  return best;
}

glm::vec3 PhysicsBody::centerOfMass() const {
  return bt::vec(m_Object->getWorldTransform().getOrigin());
}

void PhysicsBody::setPose(const glm::vec3& position, const glm::quat& rotation) {
  placeBody(bt::pose(position, rotation));
  if (btRigidBody* rb = bulletRigidBody()) {
    if (m_Type == BodyType::Kinematic) {
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
}

glm::vec3 PhysicsBody::velocity() const {
  btRigidBody* rb = bulletRigidBody();
  return rb ? bt::vec(rb->getLinearVelocity()) : glm::vec3(0.0f);
}

// Ignored unless the body is Dynamic, as are angular velocity, force and impulse. The factor keeps
// locked axes at rest.
void PhysicsBody::setVelocity(const glm::vec3& v) {
  if (btRigidBody* rb = bulletRigidBody(); rb && m_Type == BodyType::Dynamic)
    rb->setLinearVelocity(bt::vec(v * m_LinearFactor));
}

glm::vec3 PhysicsBody::angularVelocity() const {
  btRigidBody* rb = bulletRigidBody();
  return rb ? bt::vec(rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsBody::setAngularVelocity(const glm::vec3& w) {
  if (btRigidBody* rb = bulletRigidBody(); rb && m_Type == BodyType::Dynamic)
    rb->setAngularVelocity(bt::vec(w * m_AngularFactor));
}

void PhysicsBody::addForce(const glm::vec3& force) {
  if (btRigidBody* rb = bulletRigidBody(); rb && m_Type == BodyType::Dynamic)
    rb->applyCentralForce(bt::vec(force));
}

void PhysicsBody::addImpulse(const glm::vec3& impulse) {
  if (btRigidBody* rb = bulletRigidBody(); rb && m_Type == BodyType::Dynamic)
    rb->applyCentralImpulse(bt::vec(impulse));
}

void PhysicsBody::setEnabled(bool enabled) {
  if (enabled == m_Enabled) return;
  m_Enabled = enabled;
  if (enabled) {
    addToWorld();
  } else {
    removeFromWorld();
  }
  // Told last, so the world sees the new inWorld() state.
  m_World.onBodyInWorldChanged(*this);
}

void PhysicsBody::follow(PhysicsBody* leader, const glm::vec3& position,
                         const glm::quat& rotation) {
  if (leader == this) leader = nullptr;
  // m_Followers changes only when following starts or stops; swapping one leader for another
  // leaves it as it is.
  if ((m_Leader != nullptr) != (leader != nullptr)) m_World.m_Followers += leader ? 1 : -1;
  m_Leader = leader;
  *m_FollowOffset = bt::pose(position, rotation);
  // Places the body at once instead of waiting for the next step. Passing a null leader leaves it
  // where it stands.
  if (m_Leader) placeBody(m_Leader->ownerPose() * *m_FollowOffset);
}

glm::vec3 PhysicsBody::ownerToBody(const glm::vec3& p) const {
  return bt::vec(m_ComOffset->invXform(bt::vec(p)));
}

}  // namespace engine
