// Scene queries and global physics settings, for game code.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/physics_types.h"
#include "engine/physics/ray.h"

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class PhysicsWorld;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = engine::kIgnoreRaycastLayer;
  static constexpr uint32_t kDefaultRaycastLayers = engine::kDefaultRaycastLayers;
  static constexpr uint32_t kAllLayers = engine::kAllLayers;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Whether raycasts, sweeps and overlaps report trigger colliders. Back to true on a world reset.
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);

  // Every collider a sphere meets moving from origin along direction over length. Colliders it
  // overlaps at the start come first, with point (0, 0, 0), normal -direction and distance 0;
  // the others follow nearest first.
  static std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float length = kInfinity,
                                               uint32_t layerMask = kDefaultRaycastLayers);
  // The same into `results` (cleared first; its capacity is kept), for checks made in play.
  // Returns the number found.
  static size_t sphereCastAllNonAlloc(const glm::vec3& origin, float radius,
                                      const glm::vec3& direction, std::vector<RaycastHit>& results,
                                      float length = kInfinity,
                                      uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider overlapping the sphere.
  static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask = kAllLayers);
  // The same into `results` (cleared first; its capacity is kept), for per-frame checks.
  // Returns the number found.
  static size_t overlapSphereNonAlloc(const glm::vec3& center, float radius,
                                      std::vector<Collider*>& results,
                                      uint32_t layerMask = kAllLayers);
  // The nearest collider along the ray within length.
  static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float length = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);
  static bool raycast(const Ray& ray, RaycastHit& hit, float length = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers);

  static glm::vec3 gravity();
  static void setGravity(const glm::vec3& g);
  // Equal sub-steps of each fixed step (1 by default, back to 1 on a world reset). Ragdolls
  // pulled by forces many times their weight need several to keep their joints together.
  static int substeps();
  static void setSubsteps(int n);
  // Solver passes over every contact and joint in each sub-step (10 by default, back to 10 on
  // a world reset). A joint or spring with more passes of its own is solved alone in the
  // passes beyond these, where nothing keeps it from pushing a part into a wall.
  static int solverIterations();
  static void setSolverIterations(int n);

  // Layers 0..31; "Ignore Raycast" is layer 2.
  static std::string layerToName(int layer);
  static int nameToLayer(std::string_view name);
  static void setLayerName(int layer, std::string_view name);
  static uint32_t getMask(std::initializer_list<std::string_view> names);
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  static bool getIgnoreLayerCollision(int a, int b);

  // Collider outlines and joint lines for the front-end to draw.
  static void debugLines(std::vector<DebugLine>& out);

  // The simulation itself, for tools and measurements; replaced by a fresh one on a world reset.
  static PhysicsWorld& world();
};

}  // namespace engine
