#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_convert.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

PhysicsBody* bodyOf(const btCollisionObject* obj) {
  return static_cast<PhysicsBody*>(obj->getUserPointer());
}
PhysicsBody* bodyOf(const btBroadphaseProxy* proxy) {
  return bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Decides which pairs reach the narrow phase. Triggers never do: their contacts come from
// our own pass after the step. Pairs that cannot move each other are skipped too.
struct LayerFilter final : btOverlapFilterCallback {
  explicit LayerFilter(const PhysicsLayers& rules) : layers(rules) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a = bodyOf(p0);
    const PhysicsBody* b = bodyOf(p1);
    if (!a || !b) return true;
    if (a->isTrigger() || b->isTrigger()) return false;
    if (a->type() != BodyType::Dynamic && b->type() != BodyType::Dynamic) return false;
    return layers.collides(a->layer(), b->layer());
  }
  const PhysicsLayers& layers;
};

// The trigger broadphase keeps the pairs with a trigger in them that can report: something
// in the pair moves and the layers collide.
struct TriggerFilter final : btOverlapFilterCallback {
  explicit TriggerFilter(const PhysicsLayers& rules) : layers(rules) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a = bodyOf(p0);
    const PhysicsBody* b = bodyOf(p1);
    if (!a || !b || a == b) return false;
    if (!a->isTrigger() && !b->isTrigger()) return false;
    if (a->type() == BodyType::Static && b->type() == BodyType::Static) return false;
    return layers.collides(a->layer(), b->layer());
  }
  const PhysicsLayers& layers;
};

// Collects every (body, collider) pair a contact query reports with actual overlap.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  using Accept = bool (*)(const void* ctx, const PhysicsBody&);
  OverlapCollector(const btCollisionObject* query, const void* context, Accept filter,
                   std::vector<std::pair<PhysicsBody*, int>>& out)
      : probe(query), ctx(context), accept(filter), hits(out) {
    hits.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && accept(ctx, *b);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close. A distance of zero or more is a gap or a
    // bare touch, a negative one is real penetration.
    if (cp.getDistance() >= 0) return 0;
    // The probe can be on either side of the pair; the collider index wanted is that of the other
    // side.
    bool probeIs0 = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = probeIs0 ? index1 : index0;
    PhysicsBody* b = bodyOf(other);
    if (!b) return 0;
    // A shape that is not a compound reports a negative index, which is read as collider 0.
    int shape = index < 0 ? 0 : index;
    // Two shapes can meet in several contact points, but the pair is listed once.
    for (const auto& h : hits)
      if (h.first == b && h.second == shape) return 0;
    hits.emplace_back(b, shape);
    return 0;
  }

  const btCollisionObject* probe;
  const void* ctx;
  Accept accept;
  std::vector<std::pair<PhysicsBody*, int>>& hits;
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  using Accept = bool (*)(const void* ctx, const PhysicsBody&);
  // Hits go into `out` (cleared first) with the fraction of the sweep in `distance`.
  SweepCollector(const void* context, Accept filter, std::vector<PhysicsHit>& out)
      : ctx(context), accept(filter), hits(out) {
    hits.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && accept(ctx, *b);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    PhysicsBody* b = bodyOf(r.m_hitCollisionObject);
    if (!b) return m_closestHitFraction;
    int shape = r.m_localShapeInfo ? std::max(r.m_localShapeInfo->m_triangleIndex, 0) : 0;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    for (PhysicsHit& h : hits) {
      if (h.body == b && h.shape == shape) {
        if (r.m_hitFraction < h.distance)
          h = PhysicsHit{b, shape, bt::vec(r.m_hitPointLocal), bt::vec(n), r.m_hitFraction};
        return m_closestHitFraction;
      }
    }
    hits.push_back(PhysicsHit{b, shape, bt::vec(r.m_hitPointLocal), bt::vec(n), r.m_hitFraction});
    // Keep the full length: we want every hit, not the nearest.
    return m_closestHitFraction;
  }

  const void* ctx;
  Accept accept;
  std::vector<PhysicsHit>& hits;
};

struct RayCollector final : btCollisionWorld::RayResultCallback {
  using Accept = bool (*)(const void* ctx, const PhysicsBody&);
  RayCollector(const void* context, Accept filter) : ctx(context), accept(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && accept(ctx, *b);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    shape = r.m_localShapeInfo ? std::max(r.m_localShapeInfo->m_triangleIndex, 0) : 0;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  const void* ctx;
  Accept accept;
  int shape = 0;
  btVector3 normal{0, 0, 0};
};

// The settings of one query. The collectors hold it as an untyped pointer, so it has to live until
// the Bullet call returns.
struct QueryFilter {
  const PhysicsWorld* world;
  uint32_t mask;
  bool hitTriggers;
};

// The one test behind rays, sweeps and overlaps. A body without colliders is passed over, triggers
// count only if the query wants them, and the mask is read by layer bit: 0b101 lets layers 0 and 2
// through and stops layer 1.
bool acceptQuery(const void* ctx, const PhysicsBody& b) {
  const auto* f = static_cast<const QueryFilter*>(ctx);
  if (b.shapeCount() == 0) return false;
  if (b.isTrigger() && !f->hitTriggers) return false;
  return (f->mask >> b.layer()) & 1u;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (3.6 MB);
// a level has a few dozen bodies. Past these sizes Bullet takes more from the heap, so a busier
// scene still works.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

class LineCollector final : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& out) : m_Out(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    m_Out.push_back(DebugLine{bt::vec(from), bt::vec(to), glm::vec4(bt::vec(color), 1.0f)});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                        const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }

 private:
  std::vector<DebugLine>& m_Out;
};

}  // namespace

bool PhysicsWorld::TriggerPair::operator<(const TriggerPair& o) const {
  return std::make_tuple(trigger->id(), other->id(), shape) <
         std::make_tuple(o.trigger->id(), o.other->id(), o.shape);
}
bool PhysicsWorld::TriggerPair::operator==(const TriggerPair& o) const {
  return trigger == o.trigger && other == o.other && shape == o.shape;
}

// Bullet's own sub-stepping keeps a remainder between calls, so a step of exactly dt could
// run one sub-step short. This runs exactly n sub-steps of dt/n; the forces of the step act
// during all of them, as they would in one step.
class PhysicsWorld::SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  SteppedWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
               btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), m_Owner(owner) {}
  void steps(float dt, int n) {
    const float h = dt / static_cast<float>(n);
    saveKinematicState(dt);
    applyGravity();
    for (int i = 0; i < n; ++i) {
      internalSingleStepSimulation(h);
      m_Owner.afterSubstep(h);
    }
    synchronizeMotionStates();
    clearForces();
  }

 private:
  PhysicsWorld& m_Owner;
};

PhysicsWorld::PhysicsWorld()
    : m_Config(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      m_Dispatcher(std::make_unique<btCollisionDispatcher>(m_Config.get())),
      m_Broadphase(std::make_unique<btDbvtBroadphase>()),
      m_Solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_Filter(std::make_unique<LayerFilter>(m_Layers)),
      m_TriggerPhase(std::make_unique<btDbvtBroadphase>()),
      m_TriggerFilter(std::make_unique<TriggerFilter>(m_Layers)),
      m_Dynamics(std::make_unique<SteppedWorld>(*this, m_Dispatcher.get(), m_Broadphase.get(),
                                                m_Solver.get(), m_Config.get())) {
  m_Dynamics->setGravity(bt::vec(m_Gravity));
  m_Dynamics->getPairCache()->setOverlapFilterCallback(m_Filter.get());
  m_TriggerPhase->getOverlappingPairCache()->setOverlapFilterCallback(m_TriggerFilter.get());
  // Static colliders refresh their bounds when they are moved; no need to redo them all.
  m_Dynamics->setForceUpdateAllAabbs(false);
  // Room for a busy level's trigger contacts up front, so play does not grow them frame by frame.
  constexpr size_t kTriggerRoom = 64;
  m_Pairs.reserve(kTriggerRoom);
  m_Scratch.reserve(kTriggerRoom);
  m_Enters.reserve(kTriggerRoom);
  m_Exits.reserve(kTriggerRoom);
  m_TriggerShapes.reserve(kTriggerRoom);
  m_Tested.reserve(4 * kTriggerRoom);
  m_TestedNext.reserve(4 * kTriggerRoom);
  m_OverlapScratch.reserve(kTriggerRoom);
  m_SweepScratch.reserve(kTriggerRoom);
  m_Joints.reserve(kTriggerRoom);
  m_Projected.reserve(kTriggerRoom);
  m_ProjectRoots.reserve(kTriggerRoom);
  m_LinkScratch.reserve(kTriggerRoom);
  m_RootScratch.reserve(kTriggerRoom);
  m_ReachedScratch.reserve(kTriggerRoom);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& j : m_Joints) {
    if (j->m_InWorld) m_Dynamics->removeConstraint(j->constraint());
    j->m_InWorld = false;
  }
  m_Joints.clear();
  for (auto& b : m_Bodies) b->removeFromWorld();
  m_Bodies.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *m_Dynamics; }

void PhysicsWorld::setSubsteps(int n) {
  m_Touched = true;
  m_Substeps = std::clamp(n, 1, kMaxSubsteps);
}

int PhysicsWorld::solverIterations() const { return m_Dynamics->getSolverInfo().m_numIterations; }

void PhysicsWorld::setSolverIterations(int n) {
  m_Touched = true;
  m_Dynamics->getSolverInfo().m_numIterations = std::clamp(n, 1, kMaxSolverIterations);
}

void PhysicsWorld::setProjectsFromHolds(bool fromHolds) {
  if (fromHolds == m_ProjectFromHolds) return;
  m_Touched = true;
  m_ProjectFromHolds = fromHolds;
  m_LinksDirty = true;
}

void PhysicsWorld::setKeepsOutOfStatic(bool keep) {
  if (keep == m_KeepOutOfStatic) return;
  m_Touched = true;
  m_KeepOutOfStatic = keep;
  for (auto& b : m_Bodies) b->applyCcd();
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
  m_Touched = true;
  m_Gravity = g;
  m_Dynamics->setGravity(bt::vec(g));
  for (auto& b : m_Bodies) b->applyGravity();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (m_Layers.collides(a, b) == !ignore) return;
  m_Touched = true;
  m_Layers.ignoreCollision(a, b, ignore);
  // Existing pairs were admitted under the old matrix; rebuild them.
  for (auto& body : m_Bodies) {
    if (!body->m_InWorld) continue;
    m_Dynamics->refreshBroadphaseProxy(body->m_Object.get());
    removeTriggerProxy(*body);
    addTriggerProxy(*body);
  }
}

void PhysicsWorld::addTriggerProxy(PhysicsBody& body) {
  const btBroadphaseProxy* main = body.m_Object->getBroadphaseHandle();
  if (body.m_TriggerProxy || !main || body.m_Specs.empty()) return;
  // Without triggers the step leaves the moving bodies' proxies where they were; the first
  // trigger must meet them where they are.
  if (body.m_Trigger && m_TriggersInWorld == 0)
    for (auto& b : m_Bodies)
      if (b->m_Rigid && b->m_InWorld) moveTriggerProxy(*b);
  body.m_TriggerProxy = m_TriggerPhase->createProxy(
      main->m_aabbMin, main->m_aabbMax, body.m_Object->getCollisionShape()->getShapeType(),
      body.m_Object.get(), main->m_collisionFilterGroup, main->m_collisionFilterMask,
      m_Dispatcher.get());
}

void PhysicsWorld::removeTriggerProxy(PhysicsBody& body) {
  if (!body.m_TriggerProxy) return;
  m_TriggerPhase->destroyProxy(body.m_TriggerProxy, m_Dispatcher.get());
  body.m_TriggerProxy = nullptr;
}

void PhysicsWorld::moveTriggerProxy(PhysicsBody& body) {
  const btBroadphaseProxy* main = body.m_Object->getBroadphaseHandle();
  if (!body.m_TriggerProxy || !main) return;
  m_TriggerPhase->setAabb(body.m_TriggerProxy, main->m_aabbMin, main->m_aabbMax,
                          m_Dispatcher.get());
}

PhysicsBody* PhysicsWorld::createBody(bool rigid) {
  m_Touched = true;
  m_Bodies.push_back(std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, m_NextId++, rigid)));
  PhysicsBody* b = m_Bodies.back().get();
  b->addToWorld();
  return b;
}

void PhysicsWorld::destroyBody(PhysicsBody* body) {
  if (!body) return;
  for (auto& j : m_Joints) {
    if (j->m_Body == body || j->m_Connected == body) {
      if (j->m_InWorld) m_Dynamics->removeConstraint(j->constraint());
      j->m_InWorld = false;
      j->detach();
      j->m_Body = nullptr;
      j->m_Connected = nullptr;
    }
  }
  for (auto& other : m_Bodies) {
    if (other->m_Leader == body) other->follow(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  }
  if (body->m_Leader) body->follow(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  body->removeFromWorld();
  dropTriggerPairs(*body);
  if (body->m_MaxAngularVelocity > 0.0f) --m_Capped;
  if (body->m_StaticSweep > 0.0f) --m_Swept;
  m_LinksDirty = true;
  auto it = std::find_if(m_Bodies.begin(), m_Bodies.end(),
                         [&](const auto& p) { return p.get() == body; });
  if (it != m_Bodies.end()) m_Bodies.erase(it);
}

SoftSpring* PhysicsWorld::createSpring(PhysicsBody& body, PhysicsBody* connected) {
  m_Touched = true;
  m_Joints.push_back(std::unique_ptr<PhysicsJoint>(new SoftSpring(*this, body, connected)));
  auto* s = static_cast<SoftSpring*>(m_Joints.back().get());
  refreshJoint(*s);
  return s;
}

RagdollLink* PhysicsWorld::createRagdollLink(PhysicsBody& body, PhysicsBody* connected,
                                             const glm::vec3& anchor, const glm::vec3& twistAxis,
                                             const RagdollLimits& limits) {
  m_Touched = true;
  // Levels build their figures' links at load; leave room for the springs hands add in play.
  if (m_Joints.capacity() < m_Joints.size() + 16) m_Joints.reserve(2 * m_Joints.size() + 16);
  m_Joints.push_back(std::unique_ptr<PhysicsJoint>(
      new RagdollLink(*this, body, connected, anchor, twistAxis, limits)));
  auto* l = static_cast<RagdollLink*>(m_Joints.back().get());
  refreshJoint(*l);
  return l;
}

void PhysicsWorld::destroyJoint(PhysicsJoint* joint) {
  auto it = std::find_if(m_Joints.begin(), m_Joints.end(),
                         [&](const auto& p) { return p.get() == joint; });
  if (it == m_Joints.end()) return;
  if (joint->m_InWorld) m_Dynamics->removeConstraint(joint->constraint());
  joint->m_InWorld = false;
  m_Joints.erase(it);
  m_LinksDirty = true;
}

void PhysicsJoint::setEnabled(bool enabled) {
  if (enabled == m_Enabled) return;
  m_Enabled = enabled;
  m_World.refreshJoint(*this);
}

void PhysicsWorld::refreshJoint(PhysicsJoint& j) {
  bool want = j.m_Enabled && j.constraint() && j.m_Body && j.m_Body->m_InWorld &&
              (!j.m_Connected || j.m_Connected->m_InWorld);
  if (want == j.m_InWorld) return;
  if (want) {
    // Jointed parts do not collide with each other.
    m_Dynamics->addConstraint(j.constraint(), true);
  } else {
    m_Dynamics->removeConstraint(j.constraint());
  }
  j.m_InWorld = want;
  m_LinksDirty = true;
}

void PhysicsWorld::onBodyInWorldChanged(PhysicsBody& body) {
  for (auto& j : m_Joints)
    if (j->m_Body == &body || j->m_Connected == &body) refreshJoint(*j);
  if (!body.m_InWorld) dropTriggerPairs(body);
}

void PhysicsWorld::dropTriggerPairs(const PhysicsBody& body) {
  std::erase_if(m_Pairs,
                [&](const TriggerPair& p) { return p.trigger == &body || p.other == &body; });
  std::erase_if(m_Enters,
                [&](const TriggerContact& c) { return c.trigger == &body || c.other == &body; });
  std::erase_if(m_Exits,
                [&](const TriggerContact& c) { return c.trigger == &body || c.other == &body; });
}

void PhysicsWorld::refreshAabbs() {
  if (!m_AabbsStale) return;
  m_Dynamics->updateAabbs();
  m_AabbsStale = false;
}

void PhysicsWorld::step(float dt) {
  if (dt <= 0.0f) return;
  const float h = dt / static_cast<float>(m_Substeps);
  for (auto& j : m_Joints)
    if (j->m_InWorld) j->prepare(h);
  m_Dynamics->steps(dt, m_Substeps);
  m_AabbsStale = true;
  updateFollowers();
  updateTriggers();
}

void PhysicsWorld::afterSubstep(float h) {
  // A fifth of a tilt's excess is undone per sub-step of this length, and as much per second at
  // other lengths (at most all of it in one sub-step).
  constexpr float kTiltErp = 0.2f;
  constexpr float kTiltStep = 0.005f;
  const float tiltErp = std::min(kTiltErp * (h / kTiltStep), 1.0f);
  if (m_Capped > 0) {
    for (auto& b : m_Bodies) {
      btRigidBody* rb = b->bulletRigidBody();
      if (!rb || !b->m_InWorld || b->m_MaxAngularVelocity <= 0.0f) continue;
      const btVector3 w = rb->getAngularVelocity();
      const float speed = w.length();
      if (speed > b->m_MaxAngularVelocity)
        rb->setAngularVelocity(w * (b->m_MaxAngularVelocity / speed));
    }
  }
  for (auto& b : m_Bodies) {
    btRigidBody* rb = b->bulletRigidBody();
    if (!rb || !b->m_InWorld || b->m_MaxTilt <= 0.0f || b->m_Type != BodyType::Dynamic) continue;
    const btVector3 up = rb->getCenterOfMassTransform().getBasis().getColumn(1);
    const float tilt = std::atan2(-up.x(), up.y());
    if (std::abs(tilt) <= b->m_MaxTilt) continue;
    // No further turn, and part of the excess undone in the next sub-step: a velocity change,
    // which the joints then carry to the rest of the figure.
    const float excess = tilt - std::copysign(b->m_MaxTilt, tilt);
    btVector3 w = rb->getAngularVelocity();
    const float back = -excess * tiltErp / h;
    if (w.z() * tilt > 0.0f || std::abs(w.z()) < std::abs(back))
      rb->setAngularVelocity(btVector3(w.x(), w.y(), back));
  }
  if (m_LinksDirty) sortProjectedLinks();
  if (m_Swept == 0 || !m_KeepOutOfStatic) {
    for (const ProjectedLink& p : m_Projected) p.link->project(p.moveParent);
    // The projection's moves do not look behind them; the sweep after it does, and a part it
    // stopped at a wall is brought back onto its parent by a second projection (a wall between
    // them leaves that gap to the solver).
    if (m_Swept > 0 && sweepAgainstStatic())
      for (const ProjectedLink& p : m_Projected) p.link->project(p.moveParent);
    return;
  }
  // The sweep first stops the parts that moved fast at what they would have passed. Then each
  // figure is walked from its root outward: the root is moved out of any static box it sank
  // into, and each further part, once its joint is closed, is turned about that joint out of
  // any box it sank into, so neither the joint nor the wall is left open.
  refreshSolidStatics();
  sweepAgainstStatic();
  for (PhysicsBody* root : m_ProjectRoots) keepOutOfStatic(*root, nullptr);
  for (const ProjectedLink& p : m_Projected) {
    p.link->project(p.moveParent);
    PhysicsBody* moved = p.moveParent ? p.link->m_Connected : p.link->m_Body;
    if (!moved) continue;
    const btVector3 pivot = p.link->anchorOn(p.moveParent);
    keepOutOfStatic(*moved, &pivot);
  }
}

namespace {
// The static, solid colliders a body's layer collides with.
struct StaticSweep final : btCollisionWorld::ClosestConvexResultCallback {
  StaticSweep(const PhysicsBody& body, const PhysicsLayers& rules, const btVector3& from,
              const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(body), layers(rules) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && b != &me && b->type() == BodyType::Static && !b->isTrigger() &&
           layers.collides(me.layer(), b->layer());
  }
  const PhysicsBody& me;
  const PhysicsLayers& layers;
};
}  // namespace

bool PhysicsWorld::deepestInStatic(const PhysicsBody& p, float& depth, btVector3& normal,
                                   btVector3& at) {
  btRigidBody* rb = p.bulletRigidBody();
  btVector3 partMin, partMax;
  rb->getCollisionShape()->getAabb(rb->getWorldTransform(), partMin, partMax);
  const btTransform owner = p.ownerPose();
  depth = 0;
  for (const PhysicsBody* s : m_SolidStatics) {
    const btBroadphaseProxy* proxy = s->m_Object->getBroadphaseHandle();
    if (!proxy || !m_Layers.collides(p.m_Layer, s->m_Layer) ||
        !TestAabbAgainstAabb2(partMin, partMax, proxy->m_aabbMin, proxy->m_aabbMax))
      continue;
    const btTransform staticOwner = s->ownerPose();
    for (const ShapeSpec& box : s->m_Specs) {
      if (box.type != ShapeSpec::Type::Box) continue;
      // The shortest way out of the box along its own axes; none when the part lies clear of
      // it along one of them.
      const btTransform pose = staticOwner * bt::pose(box.position, box.rotation);
      btScalar in = BT_LARGE_FLOAT;
      btVector3 out(0, 0, 0);
      for (int i = 0; i < 3 && in > 0; ++i) {
        const btVector3 axis = pose.getBasis().getColumn(i);
        const btScalar centre = axis.dot(pose.getOrigin());
        const btScalar half = box.size[i] * 0.5f;
        const btScalar up = centre + half + p.supportAlong(owner, -axis, nullptr);
        const btScalar down = p.supportAlong(owner, axis, nullptr) - (centre - half);
        if (up <= 0 || down <= 0) {
          in = 0;
        } else if (std::min(up, down) < in) {
          in = std::min(up, down);
          out = up < down ? axis : -axis;
        }
      }
      if (in > depth) {
        depth = in;
        normal = out;
      }
    }
  }
  if (depth <= 0) return false;
  p.supportAlong(owner, -normal, &at);
  return true;
}

void PhysicsWorld::keepOutOfStatic(PhysicsBody& p, const btVector3* pivot) {
  // How far a part may sink into a static box (a resting contact sinks in by a few
  // millimetres), and how far a limb is turned back out at most per sub-step.
  constexpr float kSlop = 0.02f;
  constexpr float kMaxTurn = 0.5f;
  constexpr int kTries = 4;
  btRigidBody* rb = p.bulletRigidBody();
  if (!rb || !p.m_InWorld || p.m_StaticSweep <= 0.0f || p.m_Type != BodyType::Dynamic ||
      p.m_Specs.empty())
    return;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    float depth;
    btVector3 normal, at;
    if (!deepestInStatic(p, depth, normal, at) || depth <= kSlop) return;
    btTransform t = rb->getCenterOfMassTransform();
    if (!pivot) {
      t.setOrigin(t.getOrigin() + normal * (depth - kSlop));
    } else {
      // A jointed part turns about its joint, which stays closed, until its deepest point
      // comes out; one pointing straight into the box is left to the solver.
      const btVector3 r = at - *pivot;
      const btVector3 axis = r.cross(normal);
      const btScalar lever = axis.length();
      if (lever < 1e-3f) break;
      const btQuaternion turn(axis / lever, std::min((depth - kSlop) / lever, kMaxTurn));
      const btMatrix3x3 m(turn);
      t.setOrigin(*pivot + m * (t.getOrigin() - *pivot));
      t.setBasis(m * t.getBasis());
    }
    rb->setCenterOfMassTransform(t);
    rb->setInterpolationWorldTransform(t);
    // The deepest point no longer moves into the box.
    const btVector3 rn = at + normal * (depth - kSlop) - t.getOrigin();
    const btScalar into = rb->getVelocityInLocalPoint(rn).dot(normal);
    const btMatrix3x3& invI = rb->getInvInertiaTensorWorld();
    const btScalar w = rb->getInvMass() + normal.dot((invI * rn.cross(normal)).cross(rn));
    if (into < 0.0f && w > btScalar(0)) rb->applyImpulse(normal * (-into / w), rn);
  }
  // What the turns could not undo (the joint itself lies in the box) is shifted out down to a
  // wider slop, which opens the joint by no more than the part sank beyond it.
  constexpr float kFallback = 0.035f;
  float depth;
  btVector3 normal, at;
  if (pivot && deepestInStatic(p, depth, normal, at) && depth > kFallback) {
    btTransform t = rb->getCenterOfMassTransform();
    t.setOrigin(t.getOrigin() + normal * (depth - kFallback));
    rb->setCenterOfMassTransform(t);
    rb->setInterpolationWorldTransform(t);
  }
}

void PhysicsWorld::refreshSolidStatics() {
  if (!m_SolidStaticsDirty) return;
  m_SolidStaticsDirty = false;
  m_SolidStatics.clear();
  for (auto& b : m_Bodies)
    if (b->m_InWorld && b->m_Type == BodyType::Static && !b->m_Trigger && !b->m_Specs.empty())
      m_SolidStatics.push_back(b.get());
}

bool PhysicsWorld::sweepAgainstStatic() {
  refreshSolidStatics();
  bool stopped = false;
  for (auto& b : m_Bodies) {
    btRigidBody* rb = b->bulletRigidBody();
    if (!rb || !b->m_InWorld || b->m_StaticSweep <= 0.0f || b->m_Type != BodyType::Dynamic)
      continue;
    btTransform now = rb->getCenterOfMassTransform();
    const btVector3 from = bt::vec(b->m_SweepFrom);
    const btVector3 to = now.getOrigin();
    const btVector3 motion = to - from;
    if (b->m_SweepValid && b->m_SweepRadius > 0.0f &&
        motion.length2() > b->m_StaticSweep * b->m_StaticSweep) {
      StaticSweep hit(*b, m_Layers, from, to);
      hit.m_hitNormalWorld.setZero();  // Bullet leaves it unset until something is hit
      btSphereShape sphere(b->m_SweepRadius);
      const btTransform fromPose(now.getBasis(), from), toPose(now.getBasis(), to);
      // What convexSweepTest does, over the list: the cast's bounds (a sphere's do not turn),
      // a ray against each collider's bounds grown by them, then the exact cast.
      btVector3 castMin, castMax;
      sphere.getAabb(btTransform::getIdentity(), castMin, castMax);
      for (PhysicsBody* s : m_SolidStatics) {
        if (hit.m_closestHitFraction == btScalar(0)) break;  // nothing comes nearer than the start
        btCollisionObject* o = s->m_Object.get();
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy || !hit.needsCollision(proxy)) continue;
        btScalar lambda = btScalar(1);
        btVector3 normal;
        if (!btRayAabb(from, to, proxy->m_aabbMin - castMax, proxy->m_aabbMax - castMin, lambda,
                       normal))
          continue;
        btCollisionWorld::objectQuerySingle(&sphere, fromPose, toPose, o, o->getCollisionShape(),
                                            o->getWorldTransform(), hit, btScalar(0));
      }
      btVector3 n = hit.m_hitNormalWorld;
      if (n.dot(motion) > 0.0f) n = -n;  // facing the motion
      // A sphere that starts in contact and moves away from the collider is let go.
      if (hit.hasHit() && n.fuzzyZero() == false && -n.dot(motion) > 0.0f) {
        now.setOrigin(from.lerp(to, hit.m_closestHitFraction));
        rb->setCenterOfMassTransform(now);
        rb->setInterpolationWorldTransform(now);
        const btVector3 v = rb->getLinearVelocity();
        const btScalar into = v.dot(n);
        if (into < 0.0f) rb->setLinearVelocity(v - into * n);
        stopped = true;
      }
    }
    b->m_SweepFrom = bt::vec(now.getOrigin());
    b->m_SweepValid = true;
  }
  return stopped;
}

// Each figure's links are walked outward from its root: when projecting from holds, a part held
// by a spring to the world (or to a body that does not move) if it has one, else the top of
// its joint tree. Each link then moves the side farther from the root, so a holding hand is
// never pulled off its hold to close a gap above it, and a part is moved only after the part
// it hangs on.
void PhysicsWorld::sortProjectedLinks() {
  m_LinksDirty = false;
  m_Projected.clear();
  m_ProjectRoots.clear();
  m_LinkScratch.clear();
  for (auto& j : m_Joints)
    if (auto* l = dynamic_cast<RagdollLink*>(j.get()); l && l->m_InWorld && l->m_Body)
      m_LinkScratch.push_back(l);
  auto isLinked = [&](const PhysicsBody* b) {
    return std::any_of(m_LinkScratch.begin(), m_LinkScratch.end(),
                       [&](const RagdollLink* l) { return l->m_Body == b || l->m_Connected == b; });
  };
  auto addRoot = [&](const PhysicsBody* b) {
    if (std::find(m_RootScratch.begin(), m_RootScratch.end(), b) == m_RootScratch.end())
      m_RootScratch.push_back(b);
  };
  m_RootScratch.clear();
  for (auto& j : m_Joints)
    if (m_ProjectFromHolds && j->m_InWorld && j->m_Body && j->m_Body->m_Type == BodyType::Dynamic &&
        (!j->m_Connected || j->m_Connected->m_Type != BodyType::Dynamic) &&
        dynamic_cast<const SoftSpring*>(j.get()) && isLinked(j->m_Body))
      addRoot(j->m_Body);
  // A link to the world (no parent body) first moves its part onto the world anchor.
  for (RagdollLink* l : m_LinkScratch)
    if (!l->m_Connected) addRoot(l->m_Body);
  for (RagdollLink* l : m_LinkScratch) {
    const bool hangs =
        std::any_of(m_LinkScratch.begin(), m_LinkScratch.end(),
                    [&](const RagdollLink* up) { return up->m_Body == l->m_Connected; });
    if (l->m_Connected && !hangs) addRoot(l->m_Connected);
  }
  m_ReachedScratch.clear();
  auto reach = [&](const PhysicsBody* b) {
    if (std::find(m_ReachedScratch.begin(), m_ReachedScratch.end(), b) == m_ReachedScratch.end())
      m_ReachedScratch.push_back(b);
  };
  for (const PhysicsBody* root : m_RootScratch) {
    if (std::find(m_ReachedScratch.begin(), m_ReachedScratch.end(), root) != m_ReachedScratch.end())
      continue;
    size_t next = m_ReachedScratch.size();
    m_ReachedScratch.push_back(root);
    m_ProjectRoots.push_back(const_cast<PhysicsBody*>(root));
    for (RagdollLink*& l : m_LinkScratch)
      if (l && !l->m_Connected && l->m_Body == root) {
        m_Projected.push_back(ProjectedLink{l, false});
        l = nullptr;
      }
    // Breadth first: a few dozen links, taken out of the scratch list as they are placed.
    while (next < m_ReachedScratch.size()) {
      const PhysicsBody* at = m_ReachedScratch[next++];
      for (RagdollLink*& l : m_LinkScratch) {
        if (!l || !l->m_Connected) continue;
        if (l->m_Connected == at) {
          m_Projected.push_back(ProjectedLink{l, false});
          reach(l->m_Body);
          l = nullptr;
        } else if (l->m_Body == at) {
          m_Projected.push_back(ProjectedLink{l, true});
          reach(l->m_Connected);
          l = nullptr;
        }
      }
    }
  }
  // Whatever a loop of links left out keeps its own order.
  for (RagdollLink* l : m_LinkScratch)
    if (l) m_Projected.push_back(ProjectedLink{l, false});
}

void PhysicsWorld::updateFollowers() {
  if (m_Followers == 0) return;
  for (auto& b : m_Bodies)
    if (b->m_Leader) b->placeBody(b->m_Leader->ownerPose() * *b->m_FollowOffset);
}

void PhysicsWorld::updateTriggers() {
  m_Enters.clear();
  m_Exits.clear();
  if (m_TriggersInWorld == 0 && m_Pairs.empty()) return;

  m_Scratch.clear();
  struct PairCollector final : btCollisionWorld::ContactResultCallback {
    explicit PairCollector(std::vector<int>& out) : shapes(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper*, int,
                             int index1) override {
      if (cp.getDistance() >= 0) return 0;
      int index = w0->getCollisionObject() == trigger ? index1 : index0;
      int shape = index < 0 ? 0 : index;
      if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) shapes.push_back(shape);
      return 0;
    }
    const btCollisionObject* trigger = nullptr;
    std::vector<int>& shapes;
  };
  // The candidates are the trigger broadphase's pairs. The bodies the step moved hand it the
  // bounds Bullet computed for them in the last sub-step (fattened by the broadphase, and a
  // placed collider refreshes its own), so no bounding box is computed twice and no trigger
  // asks around itself; the contact test then uses the current poses.
  for (auto& b : m_Bodies)
    if (b->m_Rigid && b->m_InWorld) moveTriggerProxy(*b);
  // A pair whose two bodies stand exactly as at the last pass, and which that pass tested,
  // touches as it did then: its contacts are taken over instead of tested again.
  for (auto& b : m_Bodies) {
    const btTransform& pose = b->m_Object->getWorldTransform();
    b->m_TriggerStill = b->m_TriggerSeen && b->m_InWorld &&
                        b->m_TriggerVersion == b->m_ShapeVersion && pose == *b->m_TriggerPose;
    *b->m_TriggerPose = pose;
    b->m_TriggerVersion = b->m_ShapeVersion;
    b->m_TriggerSeen = b->m_InWorld;
  }
  m_TestedNext.clear();
  m_TriggerPhase->calculateOverlappingPairs(m_Dispatcher.get());
  PairCollector contact(m_TriggerShapes);
  const btBroadphasePairArray& cache =
      m_TriggerPhase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int p = 0; p < cache.size(); ++p) {
    PhysicsBody* a = bodyOf(cache[p].m_pProxy0);
    PhysicsBody* b = bodyOf(cache[p].m_pProxy1);
    if (!a || !b || a == b || (!a->m_Trigger && !b->m_Trigger)) continue;
    // A trigger pair is found once, from the trigger with the smaller id.
    if (!a->m_Trigger || (b->m_Trigger && b->m_Id < a->m_Id)) std::swap(a, b);
    PhysicsBody& t = *a;
    PhysicsBody* o = b;
    if (!t.m_InWorld || t.m_Specs.empty() || o->m_Specs.empty() || !o->m_InWorld) continue;
    // A body's own colliders never trigger each other.
    if (t.m_Leader == o || o->m_Leader == &t || (t.m_Leader && t.m_Leader == o->m_Leader)) continue;
    // Something has to move: two static colliders never report.
    if (t.m_Type == BodyType::Static && o->m_Type == BodyType::Static) continue;
    if (!m_Layers.collides(t.m_Layer, o->m_Layer)) continue;
    const std::pair<uint32_t, uint32_t> ids{t.m_Id, o->m_Id};
    m_TestedNext.push_back(ids);
    if (t.m_TriggerStill && o->m_TriggerStill &&
        std::binary_search(m_Tested.begin(), m_Tested.end(), ids)) {
      auto at = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), TriggerPair{&t, o, -1});
      for (; at != m_Pairs.end() && at->trigger == &t && at->other == o; ++at)
        m_Scratch.push_back(*at);
      continue;
    }
    contact.trigger = t.m_Object.get();
    contact.shapes.clear();
    m_Dynamics->contactPairTest(t.m_Object.get(), o->m_Object.get(), contact);
    for (int s : contact.shapes) m_Scratch.push_back(TriggerPair{&t, o, s});
  }
  std::sort(m_TestedNext.begin(), m_TestedNext.end());
  m_Tested.swap(m_TestedNext);
  std::sort(m_Scratch.begin(), m_Scratch.end());
  // Both lists are sorted: a merge gives the new and the ended contacts in order.
  size_t i = 0, k = 0;
  while (i < m_Scratch.size() || k < m_Pairs.size()) {
    if (k == m_Pairs.size() || (i < m_Scratch.size() && m_Scratch[i] < m_Pairs[k])) {
      m_Enters.push_back(
          TriggerContact{m_Scratch[i].trigger, m_Scratch[i].other, m_Scratch[i].shape});
      ++i;
    } else if (i == m_Scratch.size() || m_Pairs[k] < m_Scratch[i]) {
      m_Exits.push_back(TriggerContact{m_Pairs[k].trigger, m_Pairs[k].other, m_Pairs[k].shape});
      ++k;
    } else {
      ++i;
      ++k;
    }
  }
  m_Pairs.swap(m_Scratch);
}

bool PhysicsWorld::acceptsQuery(const PhysicsBody& body, uint32_t mask) const {
  QueryFilter f{this, mask, m_QueriesHitTriggers};
  return acceptQuery(&f, body);
}

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float length,
                                                    uint32_t layerMask) {
  std::vector<PhysicsHit> hits;
  sphereCastAll(origin, radius, direction, length, layerMask, hits);
  return hits;
}

void PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                 float length, uint32_t layerMask, std::vector<PhysicsHit>& hits) {
  refreshAabbs();
  hits.clear();
  QueryFilter filter{this, layerMask, m_QueriesHitTriggers};
  btSphereShape sphere(std::max(radius, 1e-4f));
  float dirLen = glm::length(direction);
  glm::vec3 dir = dirLen > 1e-5f ? direction / dirLen : glm::vec3(0.0f);

  // The sweep misses what the sphere already overlaps, so ask for those first.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(origin)));
  OverlapCollector overlap(&probe, &filter, acceptQuery, m_OverlapScratch);
  m_Dynamics->contactTest(&probe, overlap);
  for (auto& [b, s] : overlap.hits) hits.push_back(PhysicsHit{b, s, glm::vec3(0.0f), -dir, 0.0f});
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    return std::make_pair(a.body->id(), a.shape) < std::make_pair(b.body->id(), b.shape);
  });
  size_t overlapped = hits.size();

  if (length > 0.0f && dirLen > 1e-5f) {
    SweepCollector sweep(&filter, acceptQuery, m_SweepScratch);
    btTransform from(btQuaternion::getIdentity(), bt::vec(origin));
    btTransform to(btQuaternion::getIdentity(), bt::vec(origin + dir * length));
    m_Dynamics->convexSweepTest(&sphere, from, to, sweep);
    for (const PhysicsHit& h : sweep.hits) {
      bool already = std::any_of(hits.begin(), hits.begin() + overlapped, [&](const PhysicsHit& o) {
        return o.body == h.body && o.shape == h.shape;
      });
      if (already) continue;
      hits.push_back(PhysicsHit{h.body, h.shape, h.point, h.normal, h.distance * length});
    }
    std::sort(hits.begin() + overlapped, hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
      return std::make_tuple(a.distance, a.body->id(), a.shape) <
             std::make_tuple(b.distance, b.body->id(), b.shape);
    });
  }
}

std::vector<PhysicsHit> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                    uint32_t layerMask) {
  std::vector<PhysicsHit> hits;
  overlapSphere(center, radius, layerMask, hits);
  return hits;
}

void PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                 std::vector<PhysicsHit>& hits) {
  refreshAabbs();
  QueryFilter filter{this, layerMask, m_QueriesHitTriggers};
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(center)));
  OverlapCollector overlap(&probe, &filter, acceptQuery, m_OverlapScratch);
  m_Dynamics->contactTest(&probe, overlap);
  hits.clear();
  for (auto& [b, s] : overlap.hits) hits.push_back(PhysicsHit{b, s, center, glm::vec3(0.0f), 0.0f});
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    return std::make_pair(a.body->id(), a.shape) < std::make_pair(b.body->id(), b.shape);
  });
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& out,
                           float length, uint32_t layerMask) {
  float dirLen = glm::length(direction);
  if (dirLen <= 1e-5f || length <= 0.0f) return false;
  refreshAabbs();
  QueryFilter filter{this, layerMask, m_QueriesHitTriggers};
  glm::vec3 dir = direction / dirLen;
  btVector3 from = bt::vec(origin);
  btVector3 to = bt::vec(origin + dir * length);
  RayCollector ray(&filter, acceptQuery);
  m_Dynamics->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  out.body = bodyOf(ray.m_collisionObject);
  out.shape = ray.shape;
  out.point = bt::vec(from.lerp(to, ray.m_closestHitFraction));
  glm::vec3 n = bt::vec(ray.normal);
  out.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -dir;
  out.distance = ray.m_closestHitFraction * length;
  return out.body != nullptr;
}

void PhysicsWorld::debugDraw(std::vector<DebugLine>& out) {
  LineCollector drawer(out);
  btIDebugDraw* previous = m_Dynamics->getDebugDrawer();
  m_Dynamics->setDebugDrawer(&drawer);
  for (auto& b : m_Bodies) {
    if (!b->m_InWorld || b->m_Specs.empty()) continue;
    btVector3 color = b->m_Trigger                       ? btVector3(1.0f, 0.85f, 0.1f)
                      : b->m_Type == BodyType::Dynamic   ? btVector3(0.2f, 1.0f, 0.3f)
                      : b->m_Type == BodyType::Kinematic ? btVector3(0.3f, 0.6f, 1.0f)
                                                         : btVector3(0.6f, 0.6f, 0.6f);
    m_Dynamics->debugDrawObject(b->m_Object->getWorldTransform(), b->m_Object->getCollisionShape(),
                                color);
  }
  m_Dynamics->setDebugDrawer(previous);
  for (auto& j : m_Joints)
    if (j->m_InWorld) j->debugDraw(out);
}

}  // namespace engine
