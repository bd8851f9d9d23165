// One collision object of a PhysicsWorld: a simulated rigid body (dynamic or kinematic) or
// a plain collider (static, or kinematic when it rides along with another body).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_types.h"

#include <memory>
#include <span>
#include <vector>

class btBroadphaseProxy;
class btCollisionObject;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btTransform;
class btVector3;

namespace engine {

class PhysicsWorld;

class PhysicsBody {
 public:
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;
  ~PhysicsBody();

  PhysicsWorld& world() const { return m_World; }
  // Creation order within the world; queries use it to order equal hits.
  uint32_t id() const { return m_Id; }
  bool isRigid() const { return m_Rigid; }

  BodyType type() const { return m_Type; }
  // Rigid bodies switch between Kinematic and Dynamic (velocities are cleared either way);
  // plain colliders between Static and Kinematic.
  void setType(BodyType type);

  // Replaces every collider of the body. One collider is used as is (the body's frame sits
  // at its centre); several become a compound centred on their volume-weighted centroid.
  void setShapes(std::span<const ShapeSpec> shapes);
  int shapeCount() const { return static_cast<int>(m_Specs.size()); }
  const ShapeSpec& shape(int index) const { return m_Specs[index]; }
  void* shapeUser(int index) const;

  int layer() const { return m_Layer; }
  void setLayer(int layer);
  bool isTrigger() const { return m_Trigger; }
  void setTrigger(bool trigger);

  float mass() const { return m_Mass; }
  void setMass(float mass);
  bool useGravity() const { return m_UseGravity; }
  void setUseGravity(bool use);
  // 1 keeps an axis free, 0 locks it (world axes).
  void setLinearFactor(const glm::vec3& factor);
  void setAngularFactor(const glm::vec3& factor);
  glm::vec3 linearFactor() const { return m_LinearFactor; }
  // Multiplies the inertia the colliders give: a thin limb with more inertia turns less
  // under a joint's pull, which keeps a jointed chain from whipping.
  float inertiaScale() const { return m_InertiaScale; }
  void setInertiaScale(float scale);
  // The body's spin is capped at this many radians per second after every sub-step; 0 for
  // no cap.
  float maxAngularVelocity() const { return m_MaxAngularVelocity; }
  void setMaxAngularVelocity(float limit);
  // After every sub-step a body leaning further than this (radians) from upright in the x-y
  // plane (its y axis turned about z) is turned back to it and stops turning further; 0 for
  // no limit. It acts only past the limit, so a body within it moves exactly as without.
  float maxTilt() const { return m_MaxTilt; }
  void setMaxTilt(float radians) { m_MaxTilt = radians > 0.0f ? radians : 0.0f; }
  // A body that moves farther than this in one sub-step is swept from where the last sub-step
  // left it against static colliders (only: not the other bodies of its figure, nor triggers)
  // and stopped at the first it meets, losing its speed into it; 0 for no sweep. In a world
  // that keeps such bodies out of the static boxes (`PhysicsWorld::setKeepsOutOfStatic`) it has
  // no Bullet continuous collision (which starts only at the body's thickness per sub-step and
  // stops at any collider): this sweep is its only one.
  float staticSweep() const { return m_StaticSweep; }
  void setStaticSweep(float step);

  // Pose of the owner's frame (the object the body belongs to), not of the centre of mass.
  glm::vec3 position() const;
  glm::quat rotation() const;
  // A teleport: kinematic bodies get no velocity from it, dynamic ones keep theirs.
  void setPose(const glm::vec3& position, const glm::quat& rotation);
  glm::vec3 centerOfMass() const;
  // How far the body's colliders reach along the unit direction d, measured from the world
  // origin: the largest dot(point, d) over every point of every shape. 0 without shapes.
  float extentAlong(const glm::vec3& d) const;

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);
  // Acts during the next step, then is cleared.
  void addForce(const glm::vec3& force);
  // Changes the velocity at once by impulse / mass.
  void addImpulse(const glm::vec3& impulse);

  // A disabled body leaves the world (and takes its joints and trigger contacts with it).
  bool enabled() const { return m_Enabled; }
  void setEnabled(bool enabled);
  bool inWorld() const { return m_InWorld; }

  // After every step this body is placed at leader's pose × (position, rotation).
  void follow(PhysicsBody* leader, const glm::vec3& position, const glm::quat& rotation);
  PhysicsBody* leader() const { return m_Leader; }

  void* user() const { return m_User; }
  void setUser(void* user) { m_User = user; }

  btCollisionObject* bulletObject() const { return m_Object.get(); }
  btRigidBody* bulletRigidBody() const;
  // Owner frame -> Bullet body frame (centre of mass) and back.
  glm::vec3 ownerToBody(const glm::vec3& p) const;

 private:
  friend class PhysicsWorld;
  PhysicsBody(PhysicsWorld& world, uint32_t id, bool rigid);

  void addToWorld();
  void removeFromWorld();
  void applyMassProps();
  void applyGravity();
  void applyFlags();
  // Bullet's continuous collision, unless the body has the static sweep.
  void applyCcd();
  btTransform ownerPose() const;
  // How far the colliders reach along the unit direction d with the owner at `owner` (what
  // extentAlong tells), and the point that reaches there.
  float supportAlong(const btTransform& owner, const btVector3& d, btVector3* point) const;
  void placeBody(const btTransform& ownerPose);

  PhysicsWorld& m_World;
  uint32_t m_Id;
  bool m_Rigid;
  BodyType m_Type;
  std::vector<ShapeSpec> m_Specs;
  std::vector<std::unique_ptr<btCollisionShape>> m_Shapes;
  std::unique_ptr<btCompoundShape> m_Compound;
  std::unique_ptr<btTransform> m_ComOffset;  // owner frame -> body frame
  std::unique_ptr<btCollisionObject> m_Object;
  btBroadphaseProxy* m_TriggerProxy = nullptr;  // in the world's trigger broadphase
  int m_Layer = kDefaultLayer;
  bool m_Trigger = false;
  float m_Mass = 1.0f;
  bool m_UseGravity = true;
  glm::vec3 m_LinearFactor{1.0f};
  glm::vec3 m_AngularFactor{1.0f};
  float m_InertiaScale = 1.0f;
  float m_MaxAngularVelocity = 0.0f;
  float m_MaxTilt = 0.0f;
  float m_StaticSweep = 0.0f;
  float m_Thinnest = 0.0f;      // half the thinnest collider's thickness
  float m_SweepRadius = 0.0f;   // of the sphere swept: Bullet's swept sphere, inside the body
  glm::vec3 m_SweepFrom{0.0f};  // the centre of mass where the last sub-step left it
  bool m_SweepValid = false;
  // The trigger pass's view of the body: its pose and shape version when the pass last saw it
  // in the world, and whether it stands exactly so now (then its pairs need no new test).
  std::unique_ptr<btTransform> m_TriggerPose;
  uint32_t m_ShapeVersion = 0;  // counts shape changes and entries into the world
  uint32_t m_TriggerVersion = 0;
  bool m_TriggerSeen = false;
  bool m_TriggerStill = false;  // false until a sub-step ran since the body was placed
  bool m_Enabled = true;
  bool m_InWorld = false;
  PhysicsBody* m_Leader = nullptr;
  std::unique_ptr<btTransform> m_FollowOffset;
  void* m_User = nullptr;
};

}  // namespace engine
