// Plain value types shared by the physics world and its components.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class PhysicsBody;

constexpr int kPhysicsLayerCount = 32;
constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
// What sweeps and rays use when the caller names no mask.
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

// A collider's geometry in its body's owner frame (the object's pose, no scale: sizes
// and offsets arrive already scaled).
struct ShapeSpec {
  enum class Type { Sphere, Capsule, Box };
  Type type = Type::Sphere;
  float radius = 0.5f;       // sphere, capsule
  float height = 2.0f;       // capsule: full height including both caps
  int direction = 1;         // capsule axis: 0 = x, 1 = y, 2 = z
  glm::vec3 size{1.0f};      // box: full edge lengths
  glm::vec3 position{0.0f};  // pose inside the owner frame
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  void* user = nullptr;  // handed back in hits and trigger contacts
};

// Static: never moves by simulation (may be moved by hand). Kinematic: moved by hand,
// pushes dynamic bodies, ignores forces. Dynamic: simulated.
enum class BodyType { Static, Kinematic, Dynamic };

// One collider hit by a query. `shape` is the index of the collider inside its body.
struct PhysicsHit {
  PhysicsBody* body = nullptr;
  int shape = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// A trigger touching another collider, reported once when it starts and once when it ends.
struct TriggerContact {
  PhysicsBody* trigger = nullptr;
  PhysicsBody* other = nullptr;
  int otherShape = 0;
};

struct DebugLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec4 color{1.0f};
};

}  // namespace engine
