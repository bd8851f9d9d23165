#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_convert.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

PhysicsBody* bodyOf(const btCollisionObject* obj) { return static_cast<PhysicsBody*>(obj->getUserPointer()); }
PhysicsBody* bodyOf(const btBroadphaseProxy* proxy) {
  return bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Decides which pairs reach the narrow phase. Triggers never do: their contacts come from
// our own pass after the step. Pairs that cannot move each other are skipped too.
struct LayerFilter final : btOverlapFilterCallback {
  explicit LayerFilter(const PhysicsLayers& layers) : layers(layers) {}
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
  explicit TriggerFilter(const PhysicsLayers& layers) : layers(layers) {}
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
  OverlapCollector(const btCollisionObject* probe, const void* ctx, Accept accept,
                   std::vector<std::pair<PhysicsBody*, int>>& out)
      : probe(probe), ctx(ctx), accept(accept), hits(out) {
    hits.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && accept(ctx, *b);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() >= 0) return 0;
    bool probeIs0 = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = probeIs0 ? index1 : index0;
    PhysicsBody* b = bodyOf(other);
    if (!b) return 0;
    int shape = index < 0 ? 0 : index;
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
  SweepCollector(const void* ctx, Accept accept, std::vector<PhysicsHit>& out) : ctx(ctx), accept(accept), hits(out) {
    hits.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && accept(ctx, *b);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    PhysicsBody* b = bodyOf(r.m_hitCollisionObject);
    if (!b) return m_closestHitFraction;
    int shape = r.m_localShapeInfo ? std::max(r.m_localShapeInfo->m_triangleIndex, 0) : 0;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    for (PhysicsHit& h : hits) {
      if (h.body == b && h.shape == shape) {
        if (r.m_hitFraction < h.distance) h = PhysicsHit{b, shape, bt::vec(r.m_hitPointLocal), bt::vec(n), r.m_hitFraction};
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
  RayCollector(const void* ctx, Accept accept) : ctx(ctx), accept(accept) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && accept(ctx, *b);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    shape = r.m_localShapeInfo ? std::max(r.m_localShapeInfo->m_triangleIndex, 0) : 0;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  const void* ctx;
  Accept accept;
  int shape = 0;
  btVector3 normal{0, 0, 0};
};

struct QueryFilter {
  const PhysicsWorld* world;
  uint32_t mask;
  bool hitTriggers;
};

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
  explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.push_back(DebugLine{bt::vec(from), bt::vec(to), glm::vec4(bt::vec(color), 1.0f)});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }

 private:
  std::vector<DebugLine>& out_;
};

}  // namespace

bool PhysicsWorld::TriggerPair::operator<(const TriggerPair& o) const {
  return std::make_tuple(trigger->id(), other->id(), shape) < std::make_tuple(o.trigger->id(), o.other->id(), o.shape);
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
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}
  void steps(float dt, int n) {
    const float h = dt / static_cast<float>(n);
    saveKinematicState(dt);
    applyGravity();
    for (int i = 0; i < n; ++i) {
      internalSingleStepSimulation(h);
      owner_.afterSubstep(h);
    }
    synchronizeMotionStates();
    clearForces();
  }

 private:
  PhysicsWorld& owner_;
};

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>(layers_)),
      triggerPhase_(std::make_unique<btDbvtBroadphase>()),
      triggerFilter_(std::make_unique<TriggerFilter>(layers_)),
      dynamics_(std::make_unique<SteppedWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(),
                                               config_.get())) {
  dynamics_->setGravity(bt::vec(gravity_));
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  triggerPhase_->getOverlappingPairCache()->setOverlapFilterCallback(triggerFilter_.get());
  // Static colliders refresh their bounds when they are moved; no need to redo them all.
  dynamics_->setForceUpdateAllAabbs(false);
  // Room for a busy level's trigger contacts up front, so play does not grow them frame by frame.
  constexpr size_t kTriggerRoom = 64;
  pairs_.reserve(kTriggerRoom);
  scratch_.reserve(kTriggerRoom);
  enters_.reserve(kTriggerRoom);
  exits_.reserve(kTriggerRoom);
  triggerShapes_.reserve(kTriggerRoom);
  tested_.reserve(4 * kTriggerRoom);
  testedNext_.reserve(4 * kTriggerRoom);
  overlapScratch_.reserve(kTriggerRoom);
  sweepScratch_.reserve(kTriggerRoom);
  joints_.reserve(kTriggerRoom);
  projected_.reserve(kTriggerRoom);
  linkDepths_.reserve(kTriggerRoom);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& j : joints_) {
    if (j->inWorld_) dynamics_->removeConstraint(j->constraint());
    j->inWorld_ = false;
  }
  joints_.clear();
  for (auto& b : bodies_) b->removeFromWorld();
  bodies_.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *dynamics_; }

void PhysicsWorld::setSubsteps(int n) {
  touched_ = true;
  substeps_ = std::clamp(n, 1, kMaxSubsteps);
}

int PhysicsWorld::solverIterations() const { return dynamics_->getSolverInfo().m_numIterations; }

void PhysicsWorld::setSolverIterations(int n) {
  touched_ = true;
  dynamics_->getSolverInfo().m_numIterations = std::clamp(n, 1, kMaxSolverIterations);
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
  touched_ = true;
  gravity_ = g;
  dynamics_->setGravity(bt::vec(g));
  for (auto& b : bodies_) b->applyGravity();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (layers_.collides(a, b) == !ignore) return;
  touched_ = true;
  layers_.ignoreCollision(a, b, ignore);
  // Existing pairs were admitted under the old matrix; rebuild them.
  for (auto& body : bodies_) {
    if (!body->inWorld_) continue;
    dynamics_->refreshBroadphaseProxy(body->object_.get());
    removeTriggerProxy(*body);
    addTriggerProxy(*body);
  }
}

void PhysicsWorld::addTriggerProxy(PhysicsBody& body) {
  const btBroadphaseProxy* main = body.object_->getBroadphaseHandle();
  if (body.triggerProxy_ || !main || body.specs_.empty()) return;
  // Without triggers the step leaves the moving bodies' proxies where they were; the first
  // trigger must meet them where they are.
  if (body.trigger_ && triggersInWorld_ == 0)
    for (auto& b : bodies_)
      if (b->rigid_ && b->inWorld_) moveTriggerProxy(*b);
  body.triggerProxy_ = triggerPhase_->createProxy(main->m_aabbMin, main->m_aabbMax,
                                                  body.object_->getCollisionShape()->getShapeType(),
                                                  body.object_.get(), main->m_collisionFilterGroup,
                                                  main->m_collisionFilterMask, dispatcher_.get());
}

void PhysicsWorld::removeTriggerProxy(PhysicsBody& body) {
  if (!body.triggerProxy_) return;
  triggerPhase_->destroyProxy(body.triggerProxy_, dispatcher_.get());
  body.triggerProxy_ = nullptr;
}

void PhysicsWorld::moveTriggerProxy(PhysicsBody& body) {
  const btBroadphaseProxy* main = body.object_->getBroadphaseHandle();
  if (!body.triggerProxy_ || !main) return;
  triggerPhase_->setAabb(body.triggerProxy_, main->m_aabbMin, main->m_aabbMax, dispatcher_.get());
}

PhysicsBody* PhysicsWorld::createBody(bool rigid) {
  touched_ = true;
  bodies_.push_back(std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, nextId_++, rigid)));
  PhysicsBody* b = bodies_.back().get();
  b->addToWorld();
  return b;
}

void PhysicsWorld::destroyBody(PhysicsBody* body) {
  if (!body) return;
  for (auto& j : joints_) {
    if (j->body_ == body || j->connected_ == body) {
      if (j->inWorld_) dynamics_->removeConstraint(j->constraint());
      j->inWorld_ = false;
      j->detach();
      j->body_ = nullptr;
      j->connected_ = nullptr;
    }
  }
  for (auto& other : bodies_) {
    if (other->leader_ == body) other->follow(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  }
  if (body->leader_) body->follow(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  body->removeFromWorld();
  dropTriggerPairs(*body);
  if (body->maxAngularVelocity_ > 0.0f) --capped_;
  if (body->staticSweep_ > 0.0f) --swept_;
  linksDirty_ = true;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == body; });
  if (it != bodies_.end()) bodies_.erase(it);
}

SoftSpring* PhysicsWorld::createSpring(PhysicsBody& body, PhysicsBody* connected) {
  touched_ = true;
  joints_.push_back(std::unique_ptr<PhysicsJoint>(new SoftSpring(*this, body, connected)));
  auto* s = static_cast<SoftSpring*>(joints_.back().get());
  refreshJoint(*s);
  return s;
}

RagdollLink* PhysicsWorld::createRagdollLink(PhysicsBody& body, PhysicsBody* connected, const glm::vec3& anchor,
                                             const glm::vec3& twistAxis, const RagdollLimits& limits) {
  touched_ = true;
  // Levels build their figures' links at load; leave room for the springs hands add in play.
  if (joints_.capacity() < joints_.size() + 16) joints_.reserve(2 * joints_.size() + 16);
  joints_.push_back(
      std::unique_ptr<PhysicsJoint>(new RagdollLink(*this, body, connected, anchor, twistAxis, limits)));
  auto* l = static_cast<RagdollLink*>(joints_.back().get());
  refreshJoint(*l);
  return l;
}

void PhysicsWorld::destroyJoint(PhysicsJoint* joint) {
  auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p.get() == joint; });
  if (it == joints_.end()) return;
  if (joint->inWorld_) dynamics_->removeConstraint(joint->constraint());
  joint->inWorld_ = false;
  joints_.erase(it);
  linksDirty_ = true;
}

void PhysicsJoint::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world_.refreshJoint(*this);
}

void PhysicsWorld::refreshJoint(PhysicsJoint& j) {
  bool want = j.enabled_ && j.constraint() && j.body_ && j.body_->inWorld_ && (!j.connected_ || j.connected_->inWorld_);
  if (want == j.inWorld_) return;
  if (want) {
    // Jointed parts do not collide with each other.
    dynamics_->addConstraint(j.constraint(), true);
  } else {
    dynamics_->removeConstraint(j.constraint());
  }
  j.inWorld_ = want;
  linksDirty_ = true;
}

void PhysicsWorld::onBodyInWorldChanged(PhysicsBody& body) {
  for (auto& j : joints_)
    if (j->body_ == &body || j->connected_ == &body) refreshJoint(*j);
  if (!body.inWorld_) dropTriggerPairs(body);
}

void PhysicsWorld::dropTriggerPairs(const PhysicsBody& body) {
  std::erase_if(pairs_, [&](const TriggerPair& p) { return p.trigger == &body || p.other == &body; });
  std::erase_if(enters_, [&](const TriggerContact& c) { return c.trigger == &body || c.other == &body; });
  std::erase_if(exits_, [&](const TriggerContact& c) { return c.trigger == &body || c.other == &body; });
}

void PhysicsWorld::refreshAabbs() {
  if (!aabbsStale_) return;
  dynamics_->updateAabbs();
  aabbsStale_ = false;
}

void PhysicsWorld::step(float dt) {
  if (dt <= 0.0f) return;
  const float h = dt / static_cast<float>(substeps_);
  for (auto& j : joints_)
    if (j->inWorld_) j->prepare(h);
  dynamics_->steps(dt, substeps_);
  aabbsStale_ = true;
  updateFollowers();
  updateTriggers();
}

void PhysicsWorld::afterSubstep(float h) {
  constexpr float kTiltErp = 0.2f;
  if (capped_ > 0) {
    for (auto& b : bodies_) {
      btRigidBody* rb = b->bulletRigidBody();
      if (!rb || !b->inWorld_ || b->maxAngularVelocity_ <= 0.0f) continue;
      const btVector3 w = rb->getAngularVelocity();
      const float speed = w.length();
      if (speed > b->maxAngularVelocity_) rb->setAngularVelocity(w * (b->maxAngularVelocity_ / speed));
    }
  }
  for (auto& b : bodies_) {
    btRigidBody* rb = b->bulletRigidBody();
    if (!rb || !b->inWorld_ || b->maxTilt_ <= 0.0f || b->type_ != BodyType::Dynamic) continue;
    const btVector3 up = rb->getCenterOfMassTransform().getBasis().getColumn(1);
    const float tilt = std::atan2(-up.x(), up.y());
    if (std::abs(tilt) <= b->maxTilt_) continue;
    // No further turn, and a fifth of the excess undone in the next sub-step: a velocity
    // change, which the joints then carry to the rest of the figure.
    const float excess = tilt - std::copysign(b->maxTilt_, tilt);
    btVector3 w = rb->getAngularVelocity();
    const float back = -excess * kTiltErp / h;
    if (w.z() * tilt > 0.0f || std::abs(w.z()) < std::abs(back)) rb->setAngularVelocity(btVector3(w.x(), w.y(), back));
  }
  // Before the projection: a part stopped at a wall is then brought back onto its parent, so
  // the sweep never leaves a joint open.
  if (linksDirty_) sortProjectedLinks();
  for (RagdollLink* l : projected_) l->project();
  // The projection's moves do not look behind them; the sweep after it does, and a part it
  // stopped at a wall is brought back onto its parent by a second projection (a wall between
  // them leaves that gap to the solver).
  if (swept_ > 0 && sweepAgainstStatic())
    for (RagdollLink* l : projected_) l->project();
}

namespace {
// The static, solid colliders a body's layer collides with.
struct StaticSweep final : btCollisionWorld::ClosestConvexResultCallback {
  StaticSweep(const PhysicsBody& me, const PhysicsLayers& layers, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(me), layers(layers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = bodyOf(proxy);
    return b && b != &me && b->type() == BodyType::Static && !b->isTrigger() && layers.collides(me.layer(), b->layer());
  }
  const PhysicsBody& me;
  const PhysicsLayers& layers;
};
}  // namespace

bool PhysicsWorld::sweepAgainstStatic() {
  if (solidStaticsDirty_) {
    solidStaticsDirty_ = false;
    solidStatics_.clear();
    for (auto& b : bodies_)
      if (b->inWorld_ && b->type_ == BodyType::Static && !b->trigger_) solidStatics_.push_back(b.get());
  }
  bool stopped = false;
  for (auto& b : bodies_) {
    btRigidBody* rb = b->bulletRigidBody();
    if (!rb || !b->inWorld_ || b->staticSweep_ <= 0.0f || b->type_ != BodyType::Dynamic) continue;
    btTransform now = rb->getCenterOfMassTransform();
    const btVector3 from = bt::vec(b->sweepFrom_);
    const btVector3 to = now.getOrigin();
    const btVector3 motion = to - from;
    if (b->sweepValid_ && b->sweepRadius_ > 0.0f && motion.length2() > b->staticSweep_ * b->staticSweep_) {
      StaticSweep hit(*b, layers_, from, to);
      hit.m_hitNormalWorld.setZero();  // Bullet leaves it unset until something is hit
      btSphereShape sphere(b->sweepRadius_);
      const btTransform fromPose(now.getBasis(), from), toPose(now.getBasis(), to);
      // What convexSweepTest does, over the list: the cast's bounds (a sphere's do not turn),
      // a ray against each collider's bounds grown by them, then the exact cast.
      btVector3 castMin, castMax;
      sphere.getAabb(btTransform::getIdentity(), castMin, castMax);
      for (PhysicsBody* s : solidStatics_) {
        if (hit.m_closestHitFraction == btScalar(0)) break;  // nothing comes nearer than the start
        btCollisionObject* o = s->object_.get();
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy || !hit.needsCollision(proxy)) continue;
        btScalar lambda = btScalar(1);
        btVector3 normal;
        if (!btRayAabb(from, to, proxy->m_aabbMin - castMax, proxy->m_aabbMax - castMin, lambda, normal)) continue;
        btCollisionWorld::objectQuerySingle(&sphere, fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(),
                                            hit, btScalar(0));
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
    b->sweepFrom_ = bt::vec(now.getOrigin());
    b->sweepValid_ = true;
  }
  return stopped;
}

// A part is put back onto its parent only after the parent was put back onto its own.
void PhysicsWorld::sortProjectedLinks() {
  linksDirty_ = false;
  projected_.clear();
  for (auto& j : joints_)
    if (auto* l = dynamic_cast<RagdollLink*>(j.get()); l && l->inWorld_)
      projected_.push_back(l);
  auto depth = [&](const RagdollLink* l) {
    int d = 0;
    for (const PhysicsBody* up = l->connected_; up && d < static_cast<int>(joints_.size()); ++d) {
      const PhysicsJoint* parent = nullptr;
      for (auto& j : joints_)
        if (j->inWorld_ && j->body_ == up && dynamic_cast<const RagdollLink*>(j.get())) parent = j.get();
      up = parent ? parent->connected_ : nullptr;
    }
    return d;
  };
  // An insertion sort in place: a few dozen links, and no allocation in a frame.
  linkDepths_.clear();
  for (RagdollLink* l : projected_) linkDepths_.push_back(depth(l));
  for (size_t i = 1; i < projected_.size(); ++i)
    for (size_t k = i; k > 0 && linkDepths_[k - 1] > linkDepths_[k]; --k) {
      std::swap(linkDepths_[k - 1], linkDepths_[k]);
      std::swap(projected_[k - 1], projected_[k]);
    }
}

void PhysicsWorld::updateFollowers() {
  if (followers_ == 0) return;
  for (auto& b : bodies_)
    if (b->leader_) b->placeBody(b->leader_->ownerPose() * *b->followOffset_);
}

void PhysicsWorld::updateTriggers() {
  enters_.clear();
  exits_.clear();
  if (triggersInWorld_ == 0 && pairs_.empty()) return;

  scratch_.clear();
  struct PairCollector final : btCollisionWorld::ContactResultCallback {
    explicit PairCollector(std::vector<int>& out) : shapes(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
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
  for (auto& b : bodies_)
    if (b->rigid_ && b->inWorld_) moveTriggerProxy(*b);
  // A pair whose two bodies stand exactly as at the last pass, and which that pass tested,
  // touches as it did then: its contacts are taken over instead of tested again.
  for (auto& b : bodies_) {
    const btTransform& pose = b->object_->getWorldTransform();
    b->triggerStill_ = b->triggerSeen_ && b->inWorld_ && b->triggerVersion_ == b->shapeVersion_ && pose == *b->triggerPose_;
    *b->triggerPose_ = pose;
    b->triggerVersion_ = b->shapeVersion_;
    b->triggerSeen_ = b->inWorld_;
  }
  testedNext_.clear();
  triggerPhase_->calculateOverlappingPairs(dispatcher_.get());
  PairCollector contact(triggerShapes_);
  const btBroadphasePairArray& cache = triggerPhase_->getOverlappingPairCache()->getOverlappingPairArray();
  for (int p = 0; p < cache.size(); ++p) {
    PhysicsBody* a = bodyOf(cache[p].m_pProxy0);
    PhysicsBody* b = bodyOf(cache[p].m_pProxy1);
    if (!a || !b || a == b || (!a->trigger_ && !b->trigger_)) continue;
    // A trigger pair is found once, from the trigger with the smaller id.
    if (!a->trigger_ || (b->trigger_ && b->id_ < a->id_)) std::swap(a, b);
    PhysicsBody& t = *a;
    PhysicsBody* o = b;
    if (!t.inWorld_ || t.specs_.empty() || o->specs_.empty() || !o->inWorld_) continue;
    // A body's own colliders never trigger each other.
    if (t.leader_ == o || o->leader_ == &t || (t.leader_ && t.leader_ == o->leader_)) continue;
    // Something has to move: two static colliders never report.
    if (t.type_ == BodyType::Static && o->type_ == BodyType::Static) continue;
    if (!layers_.collides(t.layer_, o->layer_)) continue;
    const std::pair<uint32_t, uint32_t> ids{t.id_, o->id_};
    testedNext_.push_back(ids);
    if (t.triggerStill_ && o->triggerStill_ && std::binary_search(tested_.begin(), tested_.end(), ids)) {
      auto at = std::lower_bound(pairs_.begin(), pairs_.end(), TriggerPair{&t, o, -1});
      for (; at != pairs_.end() && at->trigger == &t && at->other == o; ++at) scratch_.push_back(*at);
      continue;
    }
    contact.trigger = t.object_.get();
    contact.shapes.clear();
    dynamics_->contactPairTest(t.object_.get(), o->object_.get(), contact);
    for (int s : contact.shapes) scratch_.push_back(TriggerPair{&t, o, s});
  }
  std::sort(testedNext_.begin(), testedNext_.end());
  tested_.swap(testedNext_);
  std::sort(scratch_.begin(), scratch_.end());
  // Both lists are sorted: a merge gives the new and the ended contacts in order.
  size_t i = 0, k = 0;
  while (i < scratch_.size() || k < pairs_.size()) {
    if (k == pairs_.size() || (i < scratch_.size() && scratch_[i] < pairs_[k])) {
      enters_.push_back(TriggerContact{scratch_[i].trigger, scratch_[i].other, scratch_[i].shape});
      ++i;
    } else if (i == scratch_.size() || pairs_[k] < scratch_[i]) {
      exits_.push_back(TriggerContact{pairs_[k].trigger, pairs_[k].other, pairs_[k].shape});
      ++k;
    } else {
      ++i;
      ++k;
    }
  }
  pairs_.swap(scratch_);
}

bool PhysicsWorld::acceptsQuery(const PhysicsBody& body, uint32_t mask) const {
  QueryFilter f{this, mask, queriesHitTriggers_};
  return acceptQuery(&f, body);
}

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float length, uint32_t layerMask) {
  std::vector<PhysicsHit> hits;
  sphereCastAll(origin, radius, direction, length, layerMask, hits);
  return hits;
}

void PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float length,
                                 uint32_t layerMask, std::vector<PhysicsHit>& hits) {
  refreshAabbs();
  hits.clear();
  QueryFilter filter{this, layerMask, queriesHitTriggers_};
  btSphereShape sphere(std::max(radius, 1e-4f));
  float dirLen = glm::length(direction);
  glm::vec3 dir = dirLen > 1e-5f ? direction / dirLen : glm::vec3(0.0f);

  // The sweep misses what the sphere already overlaps, so ask for those first.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(origin)));
  OverlapCollector overlap(&probe, &filter, acceptQuery, overlapScratch_);
  dynamics_->contactTest(&probe, overlap);
  for (auto& [b, s] : overlap.hits) hits.push_back(PhysicsHit{b, s, glm::vec3(0.0f), -dir, 0.0f});
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    return std::make_pair(a.body->id(), a.shape) < std::make_pair(b.body->id(), b.shape);
  });
  size_t overlapped = hits.size();

  if (length > 0.0f && dirLen > 1e-5f) {
    SweepCollector sweep(&filter, acceptQuery, sweepScratch_);
    btTransform from(btQuaternion::getIdentity(), bt::vec(origin));
    btTransform to(btQuaternion::getIdentity(), bt::vec(origin + dir * length));
    dynamics_->convexSweepTest(&sphere, from, to, sweep);
    for (const PhysicsHit& h : sweep.hits) {
      bool already = std::any_of(hits.begin(), hits.begin() + overlapped,
                                 [&](const PhysicsHit& o) { return o.body == h.body && o.shape == h.shape; });
      if (already) continue;
      hits.push_back(PhysicsHit{h.body, h.shape, h.point, h.normal, h.distance * length});
    }
    std::sort(hits.begin() + overlapped, hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
      return std::make_tuple(a.distance, a.body->id(), a.shape) < std::make_tuple(b.distance, b.body->id(), b.shape);
    });
  }
}

std::vector<PhysicsHit> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask) {
  std::vector<PhysicsHit> hits;
  overlapSphere(center, radius, layerMask, hits);
  return hits;
}

void PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                 std::vector<PhysicsHit>& hits) {
  refreshAabbs();
  QueryFilter filter{this, layerMask, queriesHitTriggers_};
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(center)));
  OverlapCollector overlap(&probe, &filter, acceptQuery, overlapScratch_);
  dynamics_->contactTest(&probe, overlap);
  hits.clear();
  for (auto& [b, s] : overlap.hits) hits.push_back(PhysicsHit{b, s, center, glm::vec3(0.0f), 0.0f});
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    return std::make_pair(a.body->id(), a.shape) < std::make_pair(b.body->id(), b.shape);
  });
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& out, float length,
                           uint32_t layerMask) {
  float dirLen = glm::length(direction);
  if (dirLen <= 1e-5f || length <= 0.0f) return false;
  refreshAabbs();
  QueryFilter filter{this, layerMask, queriesHitTriggers_};
  glm::vec3 dir = direction / dirLen;
  btVector3 from = bt::vec(origin);
  btVector3 to = bt::vec(origin + dir * length);
  RayCollector ray(&filter, acceptQuery);
  dynamics_->rayTest(from, to, ray);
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
  btIDebugDraw* previous = dynamics_->getDebugDrawer();
  dynamics_->setDebugDrawer(&drawer);
  for (auto& b : bodies_) {
    if (!b->inWorld_ || b->specs_.empty()) continue;
    btVector3 color = b->trigger_                       ? btVector3(1.0f, 0.85f, 0.1f)
                      : b->type_ == BodyType::Dynamic   ? btVector3(0.2f, 1.0f, 0.3f)
                      : b->type_ == BodyType::Kinematic ? btVector3(0.3f, 0.6f, 1.0f)
                                                        : btVector3(0.6f, 0.6f, 0.6f);
    dynamics_->debugDrawObject(b->object_->getWorldTransform(), b->object_->getCollisionShape(), color);
  }
  dynamics_->setDebugDrawer(previous);
  for (auto& j : joints_)
    if (j->inWorld_) j->debugDraw(out);
}

}  // namespace engine
