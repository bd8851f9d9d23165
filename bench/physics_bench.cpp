// One fixed step of a climbing scene: two 11-part ragdolls each hanging from one hand on a
// spring, 40 static holds and a ball on a shelf. Stepped through the engine's components
// (Transform sync, trigger pass and all) and, in the same run, as the same world built
// from raw Bullet calls. BM_EngineOverRaw interleaves the two and reports both medians and
// their ratio.
#include "bench/bench_engine.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/soft_spring.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/spring_joint.h"
#include "game/boot.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace game;

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;

// The figure, in its own frame (pelvis at the origin).
struct Part {
  const char* name;
  int parent;  // index into kParts, -1 for the pelvis
  glm::vec3 pos;
  float radius;
  float height;
  int axis;  // capsule axis
  float mass;
  glm::vec3 joint;  // joint anchor (figure frame) with the parent
  glm::vec3 twist;  // twist axis of that joint
};

const Part kParts[] = {
    {"pelvis", -1, {0, 0, 0}, 0.15f, 0.40f, 0, 3.125f, {}, {}},
    {"chest", 0, {0, 0.45f, 0}, 0.17f, 0.50f, 1, 2.0f, {0, 0.2f, 0}, {0, 1, 0}},
    {"head", 1, {0, 0.90f, 0}, 0.12f, 0.30f, 1, 1.0f, {0, 0.72f, 0}, {0, 1, 0}},
    {"upperArmL", 1, {-0.38f, 0.6f, 0}, 0.07f, 0.36f, 0, 1.0f, {-0.2f, 0.6f, 0}, {-1, 0, 0}},
    {"handL", 3, {-0.73f, 0.6f, 0}, 0.06f, 0.34f, 0, 1.0f, {-0.56f, 0.6f, 0}, {-1, 0, 0}},
    {"upperArmR", 1, {0.38f, 0.6f, 0}, 0.07f, 0.36f, 0, 1.0f, {0.2f, 0.6f, 0}, {1, 0, 0}},
    {"handR", 5, {0.73f, 0.6f, 0}, 0.06f, 0.34f, 0, 1.0f, {0.56f, 0.6f, 0}, {1, 0, 0}},
    {"thighL", 0, {-0.1f, -0.42f, 0}, 0.09f, 0.46f, 1, 1.5f, {-0.1f, -0.19f, 0}, {0, -1, 0}},
    {"shinL", 7, {-0.1f, -0.88f, 0}, 0.08f, 0.46f, 1, 1.2f, {-0.1f, -0.65f, 0}, {0, -1, 0}},
    {"thighR", 0, {0.1f, -0.42f, 0}, 0.09f, 0.46f, 1, 1.5f, {0.1f, -0.19f, 0}, {0, -1, 0}},
    {"shinR", 9, {0.1f, -0.88f, 0}, 0.08f, 0.46f, 1, 1.2f, {0.1f, -0.65f, 0}, {0, -1, 0}},
};
constexpr int kPartCount = 11;
constexpr int kHand = 6;                                                        // handR holds on
const glm::vec3 kHandAnchor{0.17f, 0, 0};                                       // its end, local
const std::vector<glm::vec3> kFigures = {{-2.75f, 3.0f, 0}, {1.75f, 3.0f, 0}};  // between the holds

// n figures side by side in rows of four, each hanging from its hand.
std::vector<glm::vec3> figureRow(int n) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < n; ++i)
    out.push_back(
        {-4.5f + 3.0f * static_cast<float>(i % 4), 3.0f + 3.0f * static_cast<float>(i / 4), 0});
  return out;
}
constexpr float kSwing = 40.0f, kTwist = 30.0f;
constexpr float kHoldSpring = 4000.0f, kHoldDamper = 0.3f;

glm::vec3 holdPos(int i) {
  return {-5.0f + 1.5f * static_cast<float>(i % 8), -1.0f + 1.4f * static_cast<float>(i / 8),
          0.15f};
}
const glm::vec3 kShelf{0, -2.0f, 0}, kShelfSize{1.0f, 0.2f, 1.0f};
const glm::vec3 kBall{0, -1.65f, 0};
constexpr float kBallRadius = 0.25f, kBallMass = 0.6f;

// ----------------------------------------------------------------- through the engine

void buildEngineScene(const std::vector<glm::vec3>& figures = kFigures, int substeps = 1) {
  Physics::setSubsteps(substeps);
  for (const glm::vec3& origin : figures) {
    GameObject* root = GameObject::create("figure");
    root->transform().setPosition(origin);
    GameObject* objs[kPartCount];
    for (int i = 0; i < kPartCount; ++i) {
      const Part& p = kParts[i];
      Transform* parent = p.parent < 0 ? &root->transform() : &objs[p.parent]->transform();
      GameObject* o = GameObject::create(p.name, parent);
      o->transform().setPosition(origin + p.pos);
      auto* cap = o->addComponent<CapsuleCollider>();
      cap->setRadius(p.radius);
      cap->setHeight(p.height);
      cap->setDirection(p.axis);
      o->addComponent<Rigidbody>()->setMass(p.mass);
      if (p.parent >= 0) {
        auto* j = o->addComponent<RagdollJoint>();
        j->setConnectedBody(objs[p.parent]->getComponent<Rigidbody>());
        j->setAnchor(p.joint - p.pos);
        j->setAxis(p.twist);
        j->setLimits(kSwing, kSwing, kTwist);
      }
      objs[i] = o;
    }
    auto* hold = objs[kHand]->addComponent<SpringJoint>();
    hold->setSpring(kHoldSpring);
    hold->setDamper(kHoldDamper);
    hold->setAnchor(kHandAnchor);
    hold->setAutoConfigureConnectedAnchor(false);
    hold->setConnectedAnchor(objs[kHand]->transform().transformPoint(kHandAnchor));
  }
  for (int i = 0; i < 40; ++i) {
    GameObject* h = GameObject::create("hold");
    h->transform().setPosition(holdPos(i));
    h->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
  }
  GameObject* shelf = GameObject::create("shelf");
  shelf->transform().setPosition(kShelf);
  shelf->addComponent<BoxCollider>()->setSize(kShelfSize);
  GameObject* ball = GameObject::create("ball");
  ball->transform().setPosition(kBall);
  ball->addComponent<SphereCollider>()->setRadius(kBallRadius);
  ball->addComponent<Rigidbody>()->setMass(kBallMass);
  for (int i = 0; i < kWarmUpSteps; ++i) PhysicsSystem::instance().fixedStep(kStep);
}

// ----------------------------------------------------------------- raw Bullet

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;

  btRigidBody* body(btCollisionShape* shape, float mass, const glm::vec3& pos) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(pos.x, pos.y, pos.z));
    info.m_angularDamping = 0.05f;
    info.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* b = bodies.back().get();
    if (mass > 0) b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b);
    return b;
  }
  template <typename S, typename... A>
  S* shape(A... args) {
    shapes.push_back(std::make_unique<S>(args...));
    return static_cast<S*>(shapes.back().get());
  }

  int substeps = 1;

  explicit RawWorld(const std::vector<glm::vec3>& figures = kFigures, int substepsPerStep = 1)
      : substeps(substepsPerStep) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    for (const glm::vec3& origin : figures) {
      btRigidBody* parts[kPartCount];
      for (int i = 0; i < kPartCount; ++i) {
        const Part& p = kParts[i];
        float cylinder = p.height - 2 * p.radius;
        btCollisionShape* s =
            p.axis == 0 ? static_cast<btCollisionShape*>(shape<btCapsuleShapeX>(p.radius, cylinder))
                        : shape<btCapsuleShape>(p.radius, cylinder);
        parts[i] = body(s, p.mass, origin + p.pos);
        if (p.parent < 0) continue;
        btVector3 x(1, 0, 0), axis(p.twist.x, p.twist.y, p.twist.z);
        glm::vec3 a = origin + p.joint;
        btTransform frame(shortestArcQuatNormalize2(x, axis), btVector3(a.x, a.y, a.z));
        btRigidBody* parent = parts[p.parent];
        auto cone = std::make_unique<btConeTwistConstraint>(
            *parts[i], *parent, parts[i]->getCenterOfMassTransform().inverse() * frame,
            parent->getCenterOfMassTransform().inverse() * frame);
        cone->setLimit(glm::radians(kSwing), glm::radians(kSwing), glm::radians(kTwist));
        world.addConstraint(cone.get(), true);
        constraints.push_back(std::move(cone));
      }
      // The hand's soft spring: the same ERP/CFM the engine derives for these values.
      btVector3 pivot(kHandAnchor.x, kHandAnchor.y, kHandAnchor.z);
      auto p2p = std::make_unique<btPoint2PointConstraint>(*parts[kHand], pivot);
      const float h = kStep / static_cast<float>(substeps);
      float m = kParts[kHand].mass, hk = h * kHoldSpring;
      float erp = hk / (hk + kHoldDamper), cfm = m / (h * (hk + kHoldDamper)), damping = 1.0f;
      if (cfm > SoftSpring::kMaxCfm) {
        float s = (1 + SoftSpring::kMaxCfm) / (1 + cfm);
        erp *= s;
        damping = s;
        cfm = SoftSpring::kMaxCfm;
      }
      p2p->setParam(BT_CONSTRAINT_ERP, erp);
      p2p->setParam(BT_CONSTRAINT_CFM, cfm);
      p2p->m_setting.m_damping = damping;
      p2p->setOverrideNumSolverIterations(SoftSpring::kSolverIterations);
      world.addConstraint(p2p.get(), true);
      constraints.push_back(std::move(p2p));
    }
    auto* holdShape = shape<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f));
    for (int i = 0; i < 40; ++i) body(holdShape, 0, holdPos(i));
    body(shape<btBoxShape>(btVector3(kShelfSize.x, kShelfSize.y, kShelfSize.z) * 0.5f), 0, kShelf);
    body(shape<btSphereShape>(kBallRadius), kBallMass, kBall);
    for (int i = 0; i < kWarmUpSteps; ++i) step();
  }
  ~RawWorld() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void step() {
    if (substeps == 1)
      world.stepSimulation(kStep, 0, kStep);
    else
      world.stepSimulation(kStep, substeps + 1, kStep / static_cast<float>(substeps));
  }
};

// ----------------------------------------------------------------- benchmarks

void BM_EngineStep(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  buildEngineScene();
  for (auto _ : state) PhysicsSystem::instance().fixedStep(kStep);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RawBulletStep(benchmark::State& state) {
  RawWorld raw;
  for (auto _ : state) raw.step();
}
BENCHMARK(BM_RawBulletStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Steps our world and the raw one in turn on every iteration, so both see the same load; the
// median microseconds of a step of each.
std::pair<double, double> stepBoth(benchmark::State& state, RawWorld& raw) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, theirs;
  for (auto _ : state) {
    auto t0 = Clock::now();
    PhysicsSystem::instance().fixedStep(kStep);
    auto t1 = Clock::now();
    raw.step();
    auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  return {median(std::move(ours)), median(std::move(theirs))};
}

void BM_EngineOverRaw(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  buildEngineScene();
  RawWorld raw;
  // Both worlds must be doing the same work. Their contacts are solved in a different order
  // (Bullet's pair cache is keyed by proxy ids), so trajectories part ways chaotically after
  // a few steps; the contact counts show the load stays alike.
  btDiscreteDynamicsWorld& mine = Physics::world().bullet();
  state.counters["engine_manifolds"] = mine.getDispatcher()->getNumManifolds();
  state.counters["raw_manifolds"] = raw.world.getDispatcher()->getNumManifolds();
  const auto [a, b] = stepBoth(state, raw);
  state.counters["engine_us"] = a;
  state.counters["raw_us"] = b;
  state.counters["ratio"] = b > 0 ? a / b : 0.0;
}
BENCHMARK(BM_EngineOverRaw)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The sub-steps the game's figures ask of the world, read from the live game (a short boot of
// the first level), so these figures follow whatever the figures are set to.
int gameSubsteps() {
  static const int n = [] {
    benchsupport::BenchEngine benchEngine;
    Log::setLevel(LogLevel::Error);
    game::BootOptions boot;
    boot.contentDir = Content::root();
    int found = 1;
    if (game::boot(boot)) {
      for (int i = 0; i < 120; ++i) World::instance().frame(1.0f / 60.0f);
      found = Physics::substeps();
    }
    return found;
  }();
  return n;
}

// Cost of one fixed step per figure, for range(0) hanging figures, at the game's sub-steps;
// the raw world beside it steps the same scene.
void BM_FigureCost(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int substeps = gameSubsteps();
  benchsupport::BenchEngine benchEngine;
  buildEngineScene(figureRow(n), substeps);
  RawWorld raw(figureRow(n), substeps);
  const auto [a, b] = stepBoth(state, raw);
  state.counters["figures"] = n;
  state.counters["substeps"] = substeps;
  state.counters["engine_us"] = a;
  state.counters["raw_us"] = b;
  state.counters["engine_us_per_figure"] = a / n;
  state.counters["raw_us_per_figure"] = b / n;
  state.counters["ratio"] = b > 0 ? a / b : 0.0;
}
BENCHMARK(BM_FigureCost)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

}  // namespace
