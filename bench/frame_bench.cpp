// Whole headless frames of the real game, with the autoplay bot on the player's side.
//
// BM_FrameOverRaw: a competition level with both figures moving (the bot against the
// opponent). Each frame runs through the engine (fixed steps, game components, UI, the bot)
// and then, in the same run, a raw Bullet world that mirrors the live one steps the same
// bodies and constraints: the same collision shapes (shared), masses, inertia, damping,
// friction, collision flags and filter, the same cone-twist and point-to-point constraints
// with their limits and parameters, the same solver settings and gravity, and as many
// sub-steps of the same length as the engine ran in that frame. The mirror is synced to the
// live world after every frame (untimed), so it steps the very configuration the game is in.
// The trigger colliders (the holds, the baskets' nets, the hazards' blades) are in the mirror
// as Bullet collision objects without contact response, as a Bullet game keeps what its queries
// must find; a second mirror without them gives the ratio against the solid bodies alone.
//
// BM_Catalogue: game seconds per wall second on every level of the catalogue, bot playing.
#include "bench/bench_engine.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "game/boot.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace game;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The game as the executable runs it headless, on one level, the bot playing.
struct Game {
  benchsupport::BenchEngine engine;
  bool ok = false;

  explicit Game(int level) {
    engine::Log::setLevel(engine::LogLevel::Error);
    game::BootOptions boot;
    boot.contentDir = engine::Content::root();
    boot.level = level;
    boot.autoplay = true;
    ok = game::boot(boot);
  }

  // The game's frame, then the bot's look at it and its input for the next one.
  void frame() {
    engine::World::instance().frame(kFrame);
    game::afterFrame();
  }
  Level* level() const {
    return LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  }
};

// Counts the engine's Bullet sub-steps, so the mirror runs as many.
int gSubsteps = 0;
void countSubstep(btDynamicsWorld*, btScalar) { ++gSubsteps; }

engine::PhysicsBody* bodyOf(const btCollisionObject* o) {
  return static_cast<engine::PhysicsBody*>(o->getUserPointer());
}

// The raw world's pair filter: the rule the engine applies to solid bodies (something
// dynamic in the pair, and the layers collide), as any Bullet game would set it up.
struct RawFilter final : btOverlapFilterCallback {
  explicit RawFilter(const engine::PhysicsLayers& rules) : layers(rules) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto dynamic = [](const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); };
    if (!dynamic(a) && !dynamic(b)) return false;
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    const int la = a->getUserIndex(), lb = b->getUserIndex();
    return layers.collides(la, lb);
  }
  const engine::PhysicsLayers& layers;
};

class RawMirror {
 public:
  RawMirror(btDiscreteDynamicsWorld& live, const engine::PhysicsLayers& layers, bool withTriggers)
      : m_Live(live),
        m_WithTriggers(withTriggers),
        m_Dispatcher(&m_Config),
        m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Config),
        m_Filter(layers) {
    m_World.getPairCache()->setOverlapFilterCallback(&m_Filter);
  }
  ~RawMirror() { clear(); }

  // The same objects and constraints in the same state as the live world.
  void sync() {
    m_LiveObjects.clear();
    const btCollisionObjectArray& objs = m_Live.getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) {
      const engine::PhysicsBody* b = bodyOf(objs[i]);
      if (b && b->isTrigger() && !m_WithTriggers) continue;
      if (!objs[i]->getCollisionShape()) continue;
      m_LiveObjects.push_back({objs[i], objs[i]->getCollisionShape()});
    }
    m_LiveConstraints.clear();
    for (int i = 0; i < m_Live.getNumConstraints(); ++i) {
      btTypedConstraint* c = m_Live.getConstraint(i);
      m_LiveConstraints.push_back(
          {c, &c->getRigidBodyA(), &c->getRigidBodyB(), c->getConstraintType()});
    }
    if (m_LiveObjects != m_MirroredObjects)
      rebuildObjects();
    else if (m_LiveConstraints != m_MirroredConstraints)
      rebuildConstraints();
    m_World.getSolverInfo() = m_Live.getSolverInfo();
    m_World.setGravity(m_Live.getGravity());
    m_World.setForceUpdateAllAabbs(m_Live.getForceUpdateAllAabbs());
    for (const Key& k : m_MirroredObjects) copyState(*k.first, *m_Map.at(k.first));
    for (size_t i = 0; i < m_MirroredConstraints.size(); ++i)
      copyState(*m_MirroredConstraints[i].c, *m_Constraints[i]);
  }

  // `substeps` steps of length h, through Bullet's own fixed-step loop.
  int step(int substeps, float h) {
    if (substeps <= 0) return 0;
    return m_World.stepSimulation(h * static_cast<float>(substeps), substeps + 1, h);
  }

  int manifolds() { return m_World.getDispatcher()->getNumManifolds(); }
  int bodies() const { return static_cast<int>(m_Objects.size()); }
  int constraints() const { return static_cast<int>(m_Constraints.size()); }
  int skippedConstraints() const { return m_Skipped; }

 private:
  void clear() {
    for (auto& c : m_Constraints) m_World.removeConstraint(c.get());
    m_Constraints.clear();
    for (auto& o : m_Objects) {
      if (auto* rb = btRigidBody::upcast(o.get()))
        m_World.removeRigidBody(rb);
      else
        m_World.removeCollisionObject(o.get());
    }
    m_Objects.clear();
    m_Map.clear();
    m_MirroredObjects.clear();
    m_MirroredConstraints.clear();
  }

  void rebuildObjects() {
    clear();
    for (const Key& k : m_LiveObjects) {
      const btCollisionObject* src = k.first;
      std::unique_ptr<btCollisionObject> copy;
      const engine::PhysicsBody* body = bodyOf(src);
      if (const btRigidBody* rb = btRigidBody::upcast(src)) {
        const btScalar mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()),
            rb->getLocalInertia());
        info.m_startWorldTransform = rb->getWorldTransform();
        info.m_linearDamping = rb->getLinearDamping();
        info.m_angularDamping = rb->getAngularDamping();
        info.m_friction = rb->getFriction();
        info.m_rollingFriction = rb->getRollingFriction();
        info.m_spinningFriction = rb->getSpinningFriction();
        info.m_restitution = rb->getRestitution();
        info.m_linearSleepingThreshold = rb->getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = rb->getAngularSleepingThreshold();
        auto r = std::make_unique<btRigidBody>(info);
        r->setCollisionFlags(rb->getCollisionFlags());
        r->setFlags(rb->getFlags());
        r->setLinearFactor(rb->getLinearFactor());
        r->setAngularFactor(rb->getAngularFactor());
        copy = std::move(r);
      } else {
        copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(src->getCollisionShape()));
        copy->setCollisionFlags(src->getCollisionFlags());
        copy->setFriction(src->getFriction());
        copy->setRestitution(src->getRestitution());
        copy->setRollingFriction(src->getRollingFriction());
      }
      copy->setWorldTransform(src->getWorldTransform());
      copy->setCcdMotionThreshold(src->getCcdMotionThreshold());
      copy->setCcdSweptSphereRadius(src->getCcdSweptSphereRadius());
      copy->setContactProcessingThreshold(src->getContactProcessingThreshold());
      copy->setUserIndex(body ? body->layer() : 0);
      const btBroadphaseProxy* proxy = src->getBroadphaseHandle();
      const int group = proxy ? proxy->m_collisionFilterGroup : 1;
      const int mask = proxy ? proxy->m_collisionFilterMask : -1;
      if (auto* r = btRigidBody::upcast(copy.get())) {
        m_World.addRigidBody(r, group, mask);
        r->setGravity(btRigidBody::upcast(src)->getGravity());
      } else {
        m_World.addCollisionObject(copy.get(), group, mask);
      }
      copy->forceActivationState(src->getActivationState());
      m_Map[src] = copy.get();
      m_Objects.push_back(std::move(copy));
    }
    m_MirroredObjects = m_LiveObjects;
    rebuildConstraints();
  }

  btRigidBody& mirrorOf(const btRigidBody& live) {
    if (&live == &btTypedConstraint::getFixedBody()) return btTypedConstraint::getFixedBody();
    return *btRigidBody::upcast(m_Map.at(&live));
  }

  void rebuildConstraints() {
    for (auto& c : m_Constraints) m_World.removeConstraint(c.get());
    m_Constraints.clear();
    m_MirroredConstraints.clear();
    m_Skipped = 0;
    for (const ConstraintKey& k : m_LiveConstraints) {
      btTypedConstraint* src = k.c;
      if (!m_Map.count(&src->getRigidBodyA()) ||
          (&src->getRigidBodyB() != &btTypedConstraint::getFixedBody() &&
           !m_Map.count(&src->getRigidBodyB()))) {
        ++m_Skipped;
        continue;
      }
      btRigidBody& a = mirrorOf(src->getRigidBodyA());
      btRigidBody& b = mirrorOf(src->getRigidBodyB());
      std::unique_ptr<btTypedConstraint> copy;
      if (src->getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
        auto* s = static_cast<btConeTwistConstraint*>(src);
        auto c = std::make_unique<btConeTwistConstraint>(a, b, s->getAFrame(), s->getBFrame());
        c->setLimit(s->getSwingSpan1(), s->getSwingSpan2(), s->getTwistSpan(),
                    s->getLimitSoftness(), s->getBiasFactor(), s->getRelaxationFactor());
        c->setDamping(s->getDamping());
        if (s->getFlags() & BT_CONETWIST_FLAGS_LIN_ERP)
          for (int axis = 0; axis < 3; ++axis)
            c->setParam(BT_CONSTRAINT_ERP, s->getParam(BT_CONSTRAINT_ERP, axis), axis);
        if (s->getFlags() & BT_CONETWIST_FLAGS_LIN_CFM)
          for (int axis = 0; axis < 3; ++axis)
            c->setParam(BT_CONSTRAINT_CFM, s->getParam(BT_CONSTRAINT_CFM, axis), axis);
        if (s->getFlags() & BT_CONETWIST_FLAGS_ANG_CFM)
          for (int axis = 3; axis < 6; ++axis)
            c->setParam(BT_CONSTRAINT_CFM, s->getParam(BT_CONSTRAINT_CFM, axis), axis);
        copy = std::move(c);
      } else if (src->getConstraintType() == POINT2POINT_CONSTRAINT_TYPE) {
        auto* s = static_cast<btPoint2PointConstraint*>(src);
        copy = std::make_unique<btPoint2PointConstraint>(a, b, s->getPivotInA(), s->getPivotInB());
      } else {
        ++m_Skipped;
        continue;
      }
      copy->setOverrideNumSolverIterations(src->getOverrideNumSolverIterations());
      copy->setBreakingImpulseThreshold(src->getBreakingImpulseThreshold());
      copy->setEnabled(src->isEnabled());
      // The engine keeps jointed bodies from colliding; so does the mirror.
      m_World.addConstraint(copy.get(), true);
      m_MirroredConstraints.push_back(k);
      m_Constraints.push_back(std::move(copy));
    }
  }

  void copyState(const btCollisionObject& src, btCollisionObject& dst) {
    // A plain collider's bounds are only refreshed when it is placed (as the engine does).
    const bool moved =
        !(dst.getWorldTransform().getOrigin() == src.getWorldTransform().getOrigin()) ||
        !(dst.getWorldTransform().getBasis()[0] == src.getWorldTransform().getBasis()[0]) ||
        !(dst.getWorldTransform().getBasis()[1] == src.getWorldTransform().getBasis()[1]) ||
        !(dst.getWorldTransform().getBasis()[2] == src.getWorldTransform().getBasis()[2]);
    dst.setWorldTransform(src.getWorldTransform());
    dst.setInterpolationWorldTransform(src.getInterpolationWorldTransform());
    if (const btRigidBody* s = btRigidBody::upcast(&src)) {
      btRigidBody* d = btRigidBody::upcast(&dst);
      d->setLinearVelocity(s->getLinearVelocity());
      d->setAngularVelocity(s->getAngularVelocity());
      d->setInterpolationLinearVelocity(s->getInterpolationLinearVelocity());
      d->setInterpolationAngularVelocity(s->getInterpolationAngularVelocity());
      d->setGravity(s->getGravity());
    }
    if (dst.getActivationState() != src.getActivationState())
      dst.forceActivationState(src.getActivationState());
    if (moved && !btRigidBody::upcast(&dst)) m_World.updateSingleAabb(&dst);
  }

  // The hand springs change their pivots and parameters every step; the mirror takes them as
  // they are at the start of the frame.
  static void copyState(const btTypedConstraint& src, btTypedConstraint& dst) {
    dst.setEnabled(src.isEnabled());
    if (src.getConstraintType() != POINT2POINT_CONSTRAINT_TYPE) return;
    const auto& s = static_cast<const btPoint2PointConstraint&>(src);
    auto& d = static_cast<btPoint2PointConstraint&>(dst);
    d.setPivotA(s.getPivotInA());
    d.setPivotB(s.getPivotInB());
    d.m_setting = s.m_setting;
    auto& ms = const_cast<btPoint2PointConstraint&>(s);
    if (ms.getFlags() & BT_P2P_FLAGS_ERP)
      d.setParam(BT_CONSTRAINT_ERP, ms.getParam(BT_CONSTRAINT_ERP));
    if (ms.getFlags() & BT_P2P_FLAGS_CFM)
      d.setParam(BT_CONSTRAINT_CFM, ms.getParam(BT_CONSTRAINT_CFM));
  }

  btDiscreteDynamicsWorld& m_Live;
  bool m_WithTriggers;
  btDefaultCollisionConfiguration m_Config;
  btCollisionDispatcher m_Dispatcher;
  btDbvtBroadphase m_Broadphase;
  btSequentialImpulseConstraintSolver m_Solver;
  btDiscreteDynamicsWorld m_World;
  RawFilter m_Filter;
  std::vector<std::unique_ptr<btCollisionObject>> m_Objects;
  std::vector<std::unique_ptr<btTypedConstraint>> m_Constraints;
  std::unordered_map<const btCollisionObject*, btCollisionObject*> m_Map;
  // A body and its shape: a body whose colliders changed gets a new shape (the old one is freed).
  using Key = std::pair<const btCollisionObject*, const btCollisionShape*>;
  std::vector<Key> m_LiveObjects, m_MirroredObjects;
  struct ConstraintKey {
    btTypedConstraint* c;
    const btRigidBody* a;
    const btRigidBody* b;
    int type;
    bool operator==(const ConstraintKey&) const = default;
  };
  std::vector<ConstraintKey> m_LiveConstraints, m_MirroredConstraints;
  int m_Skipped = 0;
};

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Competition level 3 by default (GRIPDUNK_BENCH_LEVEL picks another). Only the frames of the
// level instance that is in play when the timing starts count: the bot may win it and go on.
void BM_FrameOverRaw(benchmark::State& state) {
  Game g(envInt("GRIPDUNK_BENCH_LEVEL", 3));
  if (!g.ok) {
    state.SkipWithError("the game did not boot");
    return;
  }
  // Boot, level load, the start jump, the bot's first press (which starts the level).
  for (int i = 0; i < 240; ++i) g.frame();
  Level* level = g.level();
  if (!level || level->isGameFinished()) {
    state.SkipWithError("the level is not in play");
    return;
  }
  const engine::Ref<Level> inPlay(level);
  engine::PhysicsWorld& live = engine::Physics::world();
  btDiscreteDynamicsWorld& bullet = live.bullet();
  bullet.setInternalTickCallback(countSubstep);
  RawMirror raw(bullet, live.layers(), true);
  RawMirror solids(bullet, live.layers(), false);
  const float h = engine::Time::kFixedStep / static_cast<float>(live.substeps());

  // Per frame: the game's own frame (World::frame), the bot's turn after it, and the mirror.
  std::vector<double> game, bot, theirs, ratios;
  double gameTotal = 0, botTotal = 0, rawTotal = 0, solidsTotal = 0;
  int oursSteps = 0, rawSteps = 0, counted = 0;
  double liveManifolds = 0, rawManifolds = 0;
  for (auto _ : state) {
    gSubsteps = 0;
    const auto t0 = Clock::now();
    engine::World::instance().frame(kFrame);
    const auto t1 = Clock::now();
    game::afterFrame();
    const auto t2 = Clock::now();
    const int n = gSubsteps;
    if (!inPlay.get() || g.level() != inPlay.get())
      continue;  // the level ended: later frames do not count
    ++counted;
    // Untimed: the mirror takes the world as the frame left it (the frame may have replaced
    // bodies or their shapes), then steps as many sub-steps as the frame did.
    raw.sync();
    solids.sync();
    const auto t3 = Clock::now();
    rawSteps += raw.step(n, h);
    const auto t4 = Clock::now();
    solids.step(n, h);
    solidsTotal += micros(Clock::now() - t4);
    oursSteps += n;
    liveManifolds += bullet.getDispatcher()->getNumManifolds();
    rawManifolds += raw.manifolds();
    gameTotal += micros(t1 - t0);
    botTotal += micros(t2 - t1);
    rawTotal += micros(t4 - t3);
    if (n == 0) continue;  // a frame without a fixed step: no per-frame ratio
    game.push_back(micros(t1 - t0));
    bot.push_back(micros(t2 - t1));
    theirs.push_back(micros(t4 - t3));
    ratios.push_back(game.back() / std::max(theirs.back(), 1e-3));
  }
  bullet.setInternalTickCallback(nullptr);
  const double frames = std::max(counted, 1);
  // Every frame counts in the totals, those without a fixed step too.
  state.counters["game_us"] = gameTotal / frames;
  state.counters["bot_us"] = botTotal / frames;
  state.counters["raw_us"] = rawTotal / frames;
  state.counters["ratio"] = rawTotal > 0 ? gameTotal / rawTotal : 0.0;
  state.counters["ratio_with_bot"] = rawTotal > 0 ? (gameTotal + botTotal) / rawTotal : 0.0;
  state.counters["ratio_solids_only"] = solidsTotal > 0 ? gameTotal / solidsTotal : 0.0;
  // The median over frames with a fixed step of the game's time over the mirror's: steadier
  // when other work on the machine interrupts a frame.
  state.counters["ratio_median"] = median(ratios);
  state.counters["game_median_us"] = median(game);
  state.counters["raw_median_us"] = median(theirs);
  state.counters["substeps_per_step"] = live.substeps();
  state.counters["solver_passes"] = live.solverIterations();
  state.counters["ours_substeps"] = oursSteps;
  state.counters["raw_substeps"] = rawSteps;
  state.counters["raw_bodies"] = raw.bodies();
  state.counters["raw_constraints"] = raw.constraints();
  state.counters["raw_constraints_skipped"] = raw.skippedConstraints();
  state.counters["frames"] = counted;
  // Contact manifolds per frame in each world: the two carry a like load of contacts.
  state.counters["live_manifolds"] = liveManifolds / frames;
  state.counters["raw_manifolds"] = rawManifolds / frames;
}
BENCHMARK(BM_FrameOverRaw)->Unit(benchmark::kMicrosecond)->Iterations(1800)->Repetitions(3);

// How many levels the catalogue lists (the scene's LevelManager).
// Read before any engine runs (benchmarks are registered first), so straight from the files.
int catalogueSize() {
  std::ifstream in(std::string(GRIPDUNK_CONTENT_DIR) + "/scene.json");
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  int n = 0;
  auto find = [&](auto&& self, const nlohmann::json& j) -> void {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "m_Levels" && it->is_array())
          n = std::max(n, static_cast<int>(it->size()));
        else
          self(self, *it);
      }
    } else if (j.is_array()) {
      for (const auto& e : j) self(self, e);
    }
  };
  find(find, scene);
  return n;
}

// Game seconds per wall second on level `range(0)`, the bot playing, after the start.
void BM_Catalogue(benchmark::State& state) {
  const int levelNumber = static_cast<int>(state.range(0));
  Game g(levelNumber);
  if (!g.ok) {
    state.SkipWithError("the game did not boot");
    return;
  }
  for (int i = 0; i < 240; ++i) g.frame();
  const engine::Ref<Level> inPlay(g.level());
  const std::string name = inPlay.get() ? inPlay->gameObject()->name() : "no level";
  // Only the frames of the level instance in play now: the bot may win it and go on.
  std::vector<double> frames;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    g.frame();
    const auto t1 = Clock::now();
    if (inPlay.get() && g.level() == inPlay.get()) frames.push_back(micros(t1 - t0));
  }
  double total = 0;
  for (double f : frames) total += f;
  state.counters["game_s_per_wall_s"] =
      total > 0 ? static_cast<float>(frames.size()) * kFrame / (total * 1e-6) : 0.0;
  // The median frame, as a rate: steadier on a shared machine.
  const double med = median(frames);
  state.counters["median_rate"] = med > 0 ? kFrame / (med * 1e-6) : 0.0;
  state.counters["substeps_per_step"] = engine::Physics::substeps();
  state.counters["frames"] = static_cast<double>(frames.size());
  state.SetLabel(name);
}

void catalogueArgs(benchmark::internal::Benchmark* b) {
  const int n = std::max(catalogueSize(), 1);
  for (int i = 1; i <= n; ++i) b->Arg(i);
}
BENCHMARK(BM_Catalogue)->Apply(catalogueArgs)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
