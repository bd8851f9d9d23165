// The simulation: owns Bullet's dynamics world, every body and joint, the layer matrix,
// the trigger bookkeeping and the scene queries.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/physics_body.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/ragdoll_link.h"
#include "engine/physics/soft_spring.h"

#include <memory>
#include <vector>

class btDefaultCollisionConfiguration;
class btVector3;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const { return m_Gravity; }
  void setGravity(const glm::vec3& g);
  // Each step runs this many equal sub-steps (1 by default).
  static constexpr int kMaxSubsteps = 16;
  int substeps() const { return m_Substeps; }
  void setSubsteps(int n);
  // Passes of the solver over all contacts and joints per sub-step (10 by default).
  static constexpr int kMaxSolverIterations = 100;
  int solverIterations() const;
  void setSolverIterations(int n);

  // Where the ragdoll joints' projection starts: false (the default) at the top of each joint
  // tree, true at a part held by a spring to the world (a hand on a hold) where there is one,
  // so a projection never pulls that part off its anchor to close a gap above it.
  bool projectsFromHolds() const { return m_ProjectFromHolds; }
  void setProjectsFromHolds(bool fromHolds);

  // Whether the parts with a static sweep are also kept out of the static boxes after every
  // sub-step (turned out about their joint, in the projection's walk) and have the sweep
  // instead of Bullet's continuous collision; off by default.
  bool keepsOutOfStatic() const { return m_KeepOutOfStatic; }
  void setKeepsOutOfStatic(bool keep);

  const PhysicsLayers& layers() const { return m_Layers; }
  void setLayerName(int layer, std::string_view name) {
    m_Layers.setName(layer, name);
    m_Touched = true;
  }
  // Pairs already touching are re-filtered at once.
  void ignoreLayerCollision(int a, int b, bool ignore);

  // Whether raycasts, sweeps and overlaps report trigger colliders.
  bool queriesHitTriggers() const { return m_QueriesHitTriggers; }
  void setQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }

  PhysicsBody* createBody(bool rigid);
  void destroyBody(PhysicsBody* body);
  SoftSpring* createSpring(PhysicsBody& body, PhysicsBody* connected);
  RagdollLink* createRagdollLink(PhysicsBody& body, PhysicsBody* connected, const glm::vec3& anchor,
                                 const glm::vec3& twistAxis, const RagdollLimits& limits);
  void destroyJoint(PhysicsJoint* joint);

  // One fixed step: joints prepare, Bullet steps once by dt, followers move, triggers update.
  void step(float dt);

  // Trigger contacts that began or ended in the last step.
  const std::vector<TriggerContact>& triggerEnters() const { return m_Enters; }
  const std::vector<TriggerContact>& triggerExits() const { return m_Exits; }

  // Every collider a sphere moving from origin along direction over length touches.
  // Colliders overlapping the sphere at the start come first, with point (0, 0, 0),
  // normal -direction and distance 0 (by body id); the rest follow by distance.
  std::vector<PhysicsHit> sphereCastAll(const glm::vec3& origin, float radius,
                                        const glm::vec3& direction, float length,
                                        uint32_t layerMask = kDefaultRaycastLayers);
  // The same into `hits` (cleared first), for callers that ask every frame.
  void sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                     float length, uint32_t layerMask, std::vector<PhysicsHit>& hits);
  // Every collider overlapping the sphere, by body id then collider index.
  std::vector<PhysicsHit> overlapSphere(const glm::vec3& center, float radius,
                                        uint32_t layerMask = kAllLayers);
  // The same into `hits` (cleared first), for callers that ask every frame.
  void overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                     std::vector<PhysicsHit>& hits);
  // The nearest collider along the ray within length.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& out, float length,
               uint32_t layerMask = kDefaultRaycastLayers);

  // Collider outlines and joint lines, world space.
  void debugDraw(std::vector<DebugLine>& out);

  btDiscreteDynamicsWorld& bullet();
  size_t bodyCount() const { return m_Bodies.size(); }
  size_t jointCount() const { return m_Joints.size(); }
  // Anything created or changed since construction.
  bool touched() const { return m_Touched; }

 private:
  friend class PhysicsBody;
  friend class PhysicsJoint;
  struct TriggerPair {
    PhysicsBody* trigger;
    PhysicsBody* other;
    int shape;
    bool operator<(const TriggerPair& o) const;
    bool operator==(const TriggerPair& o) const;
  };

  void refreshJoint(PhysicsJoint& joint);
  void onBodyInWorldChanged(PhysicsBody& body);
  void dropTriggerPairs(const PhysicsBody& body);
  void refreshAabbs();
  void markAabbsStale() { m_AabbsStale = true; }
  void updateFollowers();
  // After every sub-step: spin caps, then the ragdoll joints' projection, root first.
  void afterSubstep(float h);
  void sortProjectedLinks();
  // True when it stopped a body.
  bool sweepAgainstStatic();
  // The deepest a body sinks into the static boxes it overlaps, the way out (a unit vector)
  // and its point that is deepest; false when it is clear of them.
  bool deepestInStatic(const PhysicsBody& body, float& depth, btVector3& normal, btVector3& at);
  // Moves a part that sank into a static box back out: by a shift, or with a pivot (its
  // joint's anchor) by a turn about it.
  void keepOutOfStatic(PhysicsBody& body, const btVector3* pivot);
  void refreshSolidStatics();
  void updateTriggers();
  void addTriggerProxy(PhysicsBody& body);
  void removeTriggerProxy(PhysicsBody& body);
  void moveTriggerProxy(PhysicsBody& body);
  bool acceptsQuery(const PhysicsBody& body, uint32_t mask) const;

  PhysicsLayers m_Layers;  // before filter_, which reads it
  std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
  std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
  std::unique_ptr<btBroadphaseInterface> m_Broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
  std::unique_ptr<btOverlapFilterCallback> m_Filter;
  // Bodies with colliders again, for the trigger pass only: its pairs are the candidates.
  std::unique_ptr<btBroadphaseInterface> m_TriggerPhase;
  std::unique_ptr<btOverlapFilterCallback> m_TriggerFilter;
  class SteppedWorld;
  std::unique_ptr<SteppedWorld> m_Dynamics;
  int m_Substeps = 1;

  glm::vec3 m_Gravity{0.0f, -9.81f, 0.0f};
  bool m_QueriesHitTriggers = true;
  bool m_AabbsStale = false;
  bool m_Touched = false;
  uint32_t m_NextId = 1;
  std::vector<std::unique_ptr<PhysicsBody>> m_Bodies;
  std::vector<std::unique_ptr<PhysicsJoint>> m_Joints;
  std::vector<TriggerPair> m_Pairs;  // sorted
  std::vector<TriggerPair> m_Scratch;
  // The (trigger, other) body ids the trigger pass tested last time and this time, sorted.
  std::vector<std::pair<uint32_t, uint32_t>> m_Tested, m_TestedNext;
  std::vector<int> m_TriggerShapes;  // scratch of the trigger pass
  std::vector<std::pair<PhysicsBody*, int>>
      m_OverlapScratch;                    // scratch of overlapSphere and sphereCastAll
  std::vector<PhysicsHit> m_SweepScratch;  // scratch of sphereCastAll
  std::vector<TriggerContact> m_Enters;
  std::vector<TriggerContact> m_Exits;
  int m_TriggersInWorld = 0;
  int m_Followers = 0;
  int m_Capped = 0;  // bodies with a spin cap
  int m_Swept = 0;   // bodies swept against static colliders
  // The ragdoll links in the world in the order they are projected, each with the side it
  // moves: outward from each figure's root (the top of its joint tree, or its part held by a
  // spring to the world when projecting from holds), so a part is moved only after the part it
  // hangs on.
  struct ProjectedLink {
    RagdollLink* link;
    bool moveParent;
  };
  std::vector<ProjectedLink> m_Projected;
  std::vector<PhysicsBody*> m_ProjectRoots;          // each figure's root, which no link moves
  std::vector<RagdollLink*> m_LinkScratch;           // scratch of sortProjectedLinks
  std::vector<const PhysicsBody*> m_RootScratch;     // scratch of sortProjectedLinks
  std::vector<const PhysicsBody*> m_ReachedScratch;  // scratch of sortProjectedLinks
  bool m_LinksDirty = true;
  bool m_ProjectFromHolds = false;
  bool m_KeepOutOfStatic = false;
  // The static, solid bodies in the world, in creation order: the parts' sweep looks at these
  // few instead of walking the broadphase with every trigger hold in it.
  std::vector<PhysicsBody*> m_SolidStatics;
  bool m_SolidStaticsDirty = true;
};

}  // namespace engine
