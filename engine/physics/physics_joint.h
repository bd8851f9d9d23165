// Base of the constraints a PhysicsWorld owns. A joint acts while it is enabled and both
// of its bodies are in the world; a joint whose body was destroyed is left inert.
#pragma once

#include "engine/physics/physics_types.h"

#include <vector>

class btTypedConstraint;

namespace engine {

class PhysicsWorld;

class PhysicsJoint {
 public:
  PhysicsJoint(const PhysicsJoint&) = delete;
  PhysicsJoint& operator=(const PhysicsJoint&) = delete;
  virtual ~PhysicsJoint() = default;

  PhysicsWorld& world() const { return m_World; }
  PhysicsBody* body() const { return m_Body; }
  // Null for a joint to a fixed world point.
  PhysicsBody* connected() const { return m_Connected; }

  bool enabled() const { return m_Enabled; }
  void setEnabled(bool enabled);
  // True while the constraint is part of the simulation.
  bool inWorld() const { return m_InWorld; }

 protected:
  PhysicsJoint(PhysicsWorld& world, PhysicsBody* body, PhysicsBody* connected)
      : m_World(world), m_Body(body), m_Connected(connected) {}

  virtual btTypedConstraint* constraint() const = 0;
  // Called before each step while in the world; h is the step.
  virtual void prepare(float h) { (void)h; }
  virtual void debugDraw(std::vector<DebugLine>& out) const { (void)out; }
  // The body was destroyed: drop the Bullet constraint, it refers to that body.
  virtual void detach() = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld& m_World;

 protected:
  PhysicsBody* m_Body;
  PhysicsBody* m_Connected;

 private:
  bool m_Enabled = true;
  bool m_InWorld = false;
};

}  // namespace engine
