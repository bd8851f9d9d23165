// Runs the physics world inside the engine's frame: keeps bodies and Transforms in step,
// steps the world on each fixed step and delivers trigger callbacks. Internal to the physics
// components; game code uses Physics and the components.
#pragma once

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem final : public Subsystem, public EnginePart {
 public:
  static constexpr PartId kPart = PartId::Physics;
  // The running engine's physics, registered with its world.
  static PhysicsSystem& instance();
  static std::unique_ptr<EnginePart> makePart();
  ~PhysicsSystem() override;
  SubsystemSlot slot() const override { return SubsystemSlot::Physics; }

  PhysicsWorld& world() { return *m_World; }

  void fixedStep(float dt) override;
  void onReset() override;

  void add(Rigidbody* rb);
  void remove(Rigidbody* rb);
  void add(Collider* c);
  void remove(Collider* c);
  void add(Joint* j);
  void remove(Joint* j);

  // Works out again which body each collider on the object belongs to.
  void refreshColliders(GameObject& object);
  static Collider* colliderOf(const PhysicsBody* body, int shape);

  // Hash of a transform's own and ancestors' change counters and links.
  static uint64_t chainSignature(const Transform& t, int* depth = nullptr);

 private:
  PhysicsSystem();
  void syncBeforeStep();
  void writeBack();
  void deliverTriggers();

  std::unique_ptr<PhysicsWorld> m_World;
  std::vector<Rigidbody*> m_Rigidbodies;
  std::vector<Collider*> m_Colliders;
  std::vector<Joint*> m_Joints;
  bool m_OrderDirty = true;
  struct Contact {
    Ref<Collider> trigger;
    Ref<Collider> other;
    bool enter;
  };
  std::vector<Contact> m_Contacts;
  std::vector<Contact> m_Batch;                 // contacts being delivered
  std::vector<Ref<Component>> m_NotifyScratch;  // components being told
  std::vector<ShapeSpec> m_SolidScratch;        // scratch of refreshColliders
};

}  // namespace engine
