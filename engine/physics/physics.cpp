/*
 * Static front for the physics world: queries go to the world, and the body and shape of each hit
 * are mapped back to a Collider before the caller sees them. Settings and layer calls are passed
 * straight on. Everything uses the one world owned by the PhysicsSystem instance.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

#include <cmath>

namespace engine {

namespace {

// "Infinite" queries stop here: far beyond any level, and Bullet wants finite end points.
constexpr float kMaxQueryLength = 10000.0f;

// Infinity and NaN both become the maximum, and a finite 50000 is cut to 10000. Negative lengths
// pass through unchanged.
float finiteLength(float length) {
  return std::isfinite(length) ? std::min(length, kMaxQueryLength) : kMaxQueryLength;
}

PhysicsWorld& queryWorld() { return PhysicsSystem::instance().world(); }

}  // namespace

bool Physics::queriesHitTriggers() {
  return PhysicsSystem::instance().world().queriesHitTriggers();
}
void Physics::setQueriesHitTriggers(bool hit) {
  PhysicsSystem::instance().world().setQueriesHitTriggers(hit);
}

// Looked up at the time of the call, so it gives nullptr if the collider has been disabled since
// the hit.
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

std::vector<RaycastHit> Physics::sphereCastAll(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float length,
                                               uint32_t layerMask) {
  // Builds a new vector on each call; the NonAlloc form suits code that runs every frame.
  std::vector<RaycastHit> out;
  sphereCastAllNonAlloc(origin, radius, direction, out, length, layerMask);
  return out;
}

size_t Physics::sphereCastAllNonAlloc(const glm::vec3& origin, float radius,
                                      const glm::vec3& direction, std::vector<RaycastHit>& results,
                                      float length, uint32_t layerMask) {
  // Kept between calls so its room is reused. All callers share it, so this must not run on two
  // threads at once.
  static std::vector<PhysicsHit> hits =
      std::vector<PhysicsHit>(64);  // the engine runs on one thread
  queryWorld().sphereCastAll(origin, radius, direction, finiteLength(length), layerMask, hits);
  // Old results are dropped even when nothing is hit, while the caller's vector keeps its
  // capacity.
  results.clear();
  // Hits that map to no collider are skipped, so the returned count can be lower than the number
  // of raw hits.
  for (const PhysicsHit& h : hits)
    if (Collider* c = PhysicsSystem::colliderOf(h.body, h.shape))
      results.push_back(RaycastHit{c, h.point, h.normal, h.distance});
  return results.size();
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask) {
  std::vector<Collider*> out;
  // Nothing here removes duplicates: a collider the world reports twice is listed twice.
  for (const PhysicsHit& h : queryWorld().overlapSphere(center, radius, layerMask))
    if (Collider* c = PhysicsSystem::colliderOf(h.body, h.shape)) out.push_back(c);
  return out;
}

size_t Physics::overlapSphereNonAlloc(const glm::vec3& center, float radius,
                                      std::vector<Collider*>& results, uint32_t layerMask) {
  // A buffer separate from the one in sphereCastAllNonAlloc, with the same one-thread rule.
  static std::vector<PhysicsHit> hits =
      std::vector<PhysicsHit>(64);  // the engine runs on one thread
  queryWorld().overlapSphere(center, radius, layerMask, hits);
  results.clear();
  for (const PhysicsHit& h : hits)
    if (Collider* c = PhysicsSystem::colliderOf(h.body, h.shape)) results.push_back(c);
  return results.size();
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float length, uint32_t layerMask) {
  PhysicsHit h;
  // Only the one hit the world returns is considered. If it maps to no collider the result is
  // false, and nothing behind it is tried. On false the caller's hit is left as it was, so test
  // the return value before reading it.
  if (!queryWorld().raycast(origin, direction, h, finiteLength(length), layerMask)) return false;
  Collider* c = PhysicsSystem::colliderOf(h.body, h.shape);
  if (!c) return false;
  hit = RaycastHit{c, h.point, h.normal, h.distance};
  return true;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float length, uint32_t layerMask) {
  return raycast(ray.origin, ray.direction, hit, length, layerMask);
}

glm::vec3 Physics::gravity() { return world().gravity(); }
int Physics::substeps() { return world().substeps(); }
void Physics::setSubsteps(int n) { world().setSubsteps(n); }
int Physics::solverIterations() { return world().solverIterations(); }
void Physics::setSolverIterations(int n) { world().setSolverIterations(n); }

void Physics::setGravity(const glm::vec3& g) { world().setGravity(g); }

std::string Physics::layerToName(int layer) { return world().layers().name(layer); }
int Physics::nameToLayer(std::string_view name) { return world().layers().layerOf(name); }
void Physics::setLayerName(int layer, std::string_view name) { world().setLayerName(layer, name); }
uint32_t Physics::getMask(std::initializer_list<std::string_view> names) {
  return world().layers().mask(names);
}
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  world().ignoreLayerCollision(a, b, ignore);
}
// The layer table answers whether two layers collide, the opposite of what is asked here, hence
// the negation.
bool Physics::getIgnoreLayerCollision(int a, int b) { return !world().layers().collides(a, b); }

void Physics::debugLines(std::vector<DebugLine>& out) { world().debugDraw(out); }

PhysicsWorld& Physics::world() { return PhysicsSystem::instance().world(); }

}  // namespace engine
