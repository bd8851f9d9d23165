// The Bullet wrapper on its own: bodies, springs, queries, triggers and layers.
#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

ShapeSpec sphere(float r) {
  ShapeSpec s;
  s.type = ShapeSpec::Type::Sphere;
  s.radius = r;
  return s;
}

ShapeSpec box(glm::vec3 size) {
  ShapeSpec s;
  s.type = ShapeSpec::Type::Box;
  s.size = size;
  return s;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsBody* body(ShapeSpec shape, glm::vec3 pos, BodyType type = BodyType::Dynamic,
                    float mass = 1.0f) {
    PhysicsBody* b = m_World.createBody(type != BodyType::Static);
    ShapeSpec specs[] = {shape};
    b->setShapes(specs);
    b->setType(type);
    b->setMass(mass);
    b->setPose(pos, glm::quat(1, 0, 0, 0));
    return b;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) m_World.step(kStep);
  }
  PhysicsWorld m_World;
};

TEST_F(PhysicsWorldTest, FreeFallFollowsGravity) {
  PhysicsBody* b = body(sphere(0.5f), {0, 100, 0});
  const int n = 50;
  steps(n);
  float t = n * kStep;
  // Semi-implicit Euler runs ahead of y0 - g t²/2 by exactly g·h·t/2.
  EXPECT_NEAR(b->position().y, 100.0f - 0.5f * kG * t * t, 0.5f * kG * kStep * t + 1e-3f);
  EXPECT_NEAR(b->position().y, 100.0f - 0.5f * kG * kStep * kStep * n * (n + 1), 1e-3f);
  EXPECT_NEAR(b->velocity().y, -kG * t, 1e-3f);
}

TEST_F(PhysicsWorldTest, ImpulseChangesVelocityByJOverM) {
  struct Case {
    float mass;
    glm::vec3 impulse;
  };
  for (Case c : {Case{1.0f, {0, 30, 0}}, Case{15.0f, {0, 30, 0}}, Case{0.6f, {2, 0, -1}}}) {
    PhysicsBody* b = body(sphere(0.5f), {0, 0, 0}, BodyType::Dynamic, c.mass);
    b->setUseGravity(false);
    b->addImpulse(c.impulse);
    glm::vec3 expected = c.impulse / c.mass;
    EXPECT_NEAR(glm::length(b->velocity() - expected), 0.0f, 1e-5f) << c.mass;
    m_World.step(kStep);
    EXPECT_NEAR(glm::length(b->position() - expected * kStep), 0.0f, 1e-5f) << c.mass;
    m_World.destroyBody(b);
  }
}

TEST_F(PhysicsWorldTest, ForceActsDuringTheNextStepOnly) {
  PhysicsBody* b = body(sphere(0.5f), {0, 0, 0}, BodyType::Dynamic, 2.0f);
  b->setUseGravity(false);
  b->addForce({10, 0, 0});
  m_World.step(kStep);
  EXPECT_NEAR(b->velocity().x, 10.0f / 2.0f * kStep, 1e-6f);
  m_World.step(kStep);
  EXPECT_NEAR(b->velocity().x, 10.0f / 2.0f * kStep, 1e-6f);
}

TEST_F(PhysicsWorldTest, FrozenZHoldsUnderSidewaysForceAndImpulse) {
  PhysicsBody* b = body(sphere(0.5f), {1, 2, 3});
  b->setLinearFactor({1, 1, 0});
  for (int i = 0; i < 50; ++i) {
    b->addForce({5, 0, 40});
    m_World.step(kStep);
  }
  b->addImpulse({0, 0, 10});
  b->setVelocity(b->velocity() + glm::vec3(0, 0, 3));
  steps(5);
  EXPECT_FLOAT_EQ(b->position().z, 3.0f);
  EXPECT_GT(b->position().x, 1.5f);
  EXPECT_LT(b->position().y, 0.0f);
  // Unfreezing lets it move in z again.
  b->setLinearFactor({1, 1, 1});
  b->addForce({0, 0, 40});
  m_World.step(kStep);
  EXPECT_GT(b->position().z, 3.0f);
}

TEST_F(PhysicsWorldTest, KinematicAndDynamicSwitchBothWays) {
  // A body that starts kinematic has to fall once it is made dynamic (Bullet only moves it
  // if it is re-added), and it starts from rest.
  PhysicsBody* b = body(sphere(0.5f), {0, 10, 0}, BodyType::Kinematic);
  steps(10);
  EXPECT_FLOAT_EQ(b->position().y, 10.0f);
  b->setType(BodyType::Dynamic);
  m_World.step(kStep);
  EXPECT_NEAR(b->velocity().y, -kG * kStep, 1e-4f);
  steps(20);
  float falling = b->velocity().y;
  EXPECT_LT(falling, -2.0f);

  // To kinematic: stops dead, ignores gravity, forces and impulses.
  b->setType(BodyType::Kinematic);
  glm::vec3 held = b->position();
  b->addForce({100, 0, 0});
  b->addImpulse({0, 100, 0});
  steps(10);
  EXPECT_EQ(b->position(), held);
  EXPECT_EQ(b->velocity(), glm::vec3(0.0f));

  // Moving it by hand is a teleport, not a launch.
  b->setPose(held + glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
  m_World.step(kStep);
  EXPECT_EQ(b->velocity(), glm::vec3(0.0f));

  // And back: no leftover velocity from before the switch.
  b->setType(BodyType::Dynamic);
  m_World.step(kStep);
  EXPECT_NEAR(b->velocity().y, -kG * kStep, 1e-4f);
}

TEST_F(PhysicsWorldTest, MassChangeTakesEffectInPlace) {
  PhysicsBody* b = body(sphere(0.5f), {0, 0, 0}, BodyType::Dynamic, 15.0f);
  b->setUseGravity(false);
  b->addImpulse({0, 30, 0});
  EXPECT_NEAR(b->velocity().y, 2.0f, 1e-5f);
  b->setMass(3.125f);
  b->setVelocity(glm::vec3(0.0f));
  b->addImpulse({0, 30, 0});
  EXPECT_NEAR(b->velocity().y, 9.6f, 1e-4f);
  // Gravity scales with the new mass: the fall is the same.
  b->setUseGravity(true);
  b->setVelocity(glm::vec3(0.0f));
  m_World.step(kStep);
  EXPECT_NEAR(b->velocity().y, -kG * kStep, 1e-4f);
}

// The game's two springs plus the soft range where Bullet's raw CFM would not converge.
struct SpringCase {
  const char* name;
  float mass;
  float spring;
  float damper;
  float minDistance;
  float maxDistance;
};

class SpringTest : public ::testing::TestWithParam<SpringCase> {};

// Hangs a body from a world point; returns the steady sag below the band after 60 s and
// checks that the motion stayed bounded all the way.
TEST_P(SpringTest, StaysBoundedAndSagsBy_mg_over_k) {
  const SpringCase c = GetParam();
  PhysicsWorld world;
  PhysicsBody* b = world.createBody(true);
  ShapeSpec s[] = {sphere(0.1f)};
  b->setShapes(s);
  b->setMass(c.mass);
  // Start inside the band (on the point when there is none), so it has to catch the fall.
  b->setPose({0, 5 - 0.5f * (c.minDistance + c.maxDistance), 0}, glm::quat(1, 0, 0, 0));
  SoftSpring* spring = world.createSpring(*b, nullptr);
  spring->setAnchor({0, 0.006f, 0});
  spring->setConnectedAnchor({0, 5.006f, 0});
  spring->setSettings(SpringSettings{c.spring, c.damper, c.minDistance, c.maxDistance, 0.01f});

  float expectedSag = c.mass * kG / c.spring;
  float worst = 0.0f;
  double sum = 0.0;
  int samples = 0;
  for (int i = 0; i < 3000; ++i) {
    world.step(kStep);
    float below = 5.006f - spring->anchorWorld().y - c.maxDistance;
    worst = std::max(worst, std::abs(below));
    if (i >= 2950) {
      sum += below;
      ++samples;
    }
  }
  float sag = static_cast<float>(sum / samples);
  RecordProperty("sag_mm", std::to_string(sag * 1000.0f));
  std::printf("[ sag ] %s: %.4f mm (mg/k = %.4f mm), worst %.4f mm\n", c.name, sag * 1000.0f,
              expectedSag * 1000.0f, worst * 1000.0f);
  EXPECT_NEAR(sag, expectedSag, 0.02f * expectedSag + 1e-6f);
  EXPECT_LT(worst, 3.0f * expectedSag + 0.6f * (c.maxDistance - c.minDistance) + 1e-3f);
  EXPECT_LT(std::abs(b->position().x) + std::abs(b->position().z), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpringTest,
    ::testing::Values(SpringCase{"hand_1kg_k4000", 1.0f, 4000.0f, 0.3f, 0.0f, 0.0f},
                      SpringCase{"ball_600g_k100000", 0.6f, 100000.0f, 100.0f, 0.0f, 0.0f},
                      SpringCase{"heavy_soft_cfm_above_1", 15.0f, 1000.0f, 1.0f, 0.0f, 0.0f},
                      SpringCase{"band_rope", 1.0f, 4000.0f, 0.3f, 0.5f, 1.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SpringChain, BallOnHandOnWorldPointSettles) {
  PhysicsWorld world;
  ShapeSpec handShape[] = {sphere(0.15f)};
  ShapeSpec ballShape[] = {sphere(0.5f)};
  PhysicsBody* hand = world.createBody(true);
  hand->setShapes(handShape);
  hand->setMass(1.0f);
  hand->setPose({0, 5, 0}, glm::quat(1, 0, 0, 0));
  PhysicsBody* ball = world.createBody(true);
  ball->setShapes(ballShape);
  ball->setMass(0.6f);
  ball->setPose({0, 4.49f, 0}, glm::quat(1, 0, 0, 0));

  SoftSpring* hold = world.createSpring(*hand, nullptr);
  hold->setAnchor({0, 0.006f, 0});
  hold->setConnectedAnchor({0, 5.006f, 0});
  hold->setSettings(SpringSettings{4000.0f, 0.3f, 0.0f, 0.0f, 0.025f});
  SoftSpring* grab = world.createSpring(*hand, ball);
  grab->setAnchor({0, 0.009f, 0});
  grab->setConnectedAnchor({0, 0.5f, 0});
  grab->setSettings(SpringSettings{100000.0f, 100.0f, 0.001f, 0.002f, 0.01f});

  float worst = 0.0f;
  for (int i = 0; i < 3000; ++i) {
    world.step(kStep);
    float gap = glm::distance(grab->anchorWorld(), grab->connectedAnchorWorld());
    if (i > 100) worst = std::max(worst, gap);
  }
  float gap = glm::distance(grab->anchorWorld(), grab->connectedAnchorWorld());
  float handSag = 5.006f - hold->anchorWorld().y;
  std::printf(
      "[ sag ] chain: hand %.4f mm (expected %.4f), ball beyond band %.4f mm (expected %.4f)\n",
      handSag * 1000.0f, 1.6f * kG / 4000.0f * 1000.0f, (gap - 0.002f) * 1000.0f,
      0.6f * kG / 100000.0f * 1000.0f);
  EXPECT_NEAR(handSag, 1.6f * kG / 4000.0f, 0.1f * 1.6f * kG / 4000.0f);
  EXPECT_NEAR(gap, 0.002f + 0.6f * kG / 100000.0f, 2e-5f);
  EXPECT_LT(worst, 0.01f);
}

TEST_F(PhysicsWorldTest, DestroyedSpringReleasesTheBodyInTheSameStep) {
  PhysicsBody* b = body(sphere(0.1f), {0, 5, 0});
  SoftSpring* s = m_World.createSpring(*b, nullptr);
  s->setConnectedAnchor({0, 5, 0});
  s->setSettings(SpringSettings{4000.0f, 0.3f, 0.0f, 0.0f, 0.025f});
  steps(200);
  float y = b->position().y;
  float vy = b->velocity().y;
  ASSERT_NEAR(vy, 0.0f, 1e-3f);
  m_World.destroyJoint(s);
  m_World.step(kStep);
  EXPECT_NEAR(b->velocity().y, vy - kG * kStep, 1e-4f);
  EXPECT_NEAR(b->position().y, y + (vy - kG * kStep) * kStep, 1e-4f);
  EXPECT_EQ(m_World.jointCount(), 0u);
}

TEST_F(PhysicsWorldTest, DisabledBodyTakesItsJointOutAndBack) {
  PhysicsBody* b = body(sphere(0.1f), {0, 5, 0});
  SoftSpring* s = m_World.createSpring(*b, nullptr);
  s->setConnectedAnchor({0, 5, 0});
  s->setSettings(SpringSettings{4000.0f, 0.3f, 0.0f, 0.0f, 0.025f});
  b->setEnabled(false);
  EXPECT_FALSE(s->inWorld());
  steps(10);
  EXPECT_FLOAT_EQ(b->position().y, 5.0f);
  b->setEnabled(true);
  EXPECT_TRUE(s->inWorld());
  steps(100);
  EXPECT_NEAR(b->position().y, 5.0f, 0.01f);
  // A destroyed connected body leaves the joint inert instead of dangling.
  m_World.destroyBody(b);
  EXPECT_EQ(s->body(), nullptr);
  steps(2);
}

TEST_F(PhysicsWorldTest, RagdollLinkKeepsTheSwingWithinItsCone) {
  PhysicsBody* top = body(sphere(0.2f), {0, 5, 0}, BodyType::Kinematic);
  ShapeSpec cap;
  cap.type = ShapeSpec::Type::Capsule;
  cap.radius = 0.1f;
  cap.height = 1.0f;
  cap.direction = 0;
  PhysicsBody* arm = body(cap, {0.7f, 5, 0});
  arm->setUseGravity(false);
  RagdollLimits limits;
  limits.swing1 = limits.swing2 = 0.5f;
  limits.twist = 0.2f;
  m_World.createRagdollLink(*arm, top, {0.2f, 5, 0}, {1, 0, 0}, limits);
  for (int i = 0; i < 200; ++i) {
    arm->addForce({0, -30, 0});
    m_World.step(kStep);
  }
  glm::vec3 axis = arm->rotation() * glm::vec3(1, 0, 0);
  float swing = std::acos(std::clamp(axis.x, -1.0f, 1.0f));
  EXPECT_GT(swing, 0.3f);
  EXPECT_LT(swing, 0.5f + 0.08f);
  EXPECT_NEAR(glm::distance(arm->position() - axis * 0.5f, glm::vec3(0.2f, 5, 0)), 0.0f, 0.02f);
}

// A row of colliders along +z, swept by a sphere of radius 0.5 from z = 0.
class QueryTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    m_Overlapped = body(box({1, 1, 1}), {0, 0, 0.3f}, BodyType::Static);
    m_Near = body(sphere(0.5f), {0, 0, 3}, BodyType::Static);
    m_Far = body(sphere(0.5f), {0.2f, 0, 6}, BodyType::Dynamic);
    m_Far->setUseGravity(false);
    m_Ignored = body(sphere(0.5f), {0, 0, 4.5f}, BodyType::Static);
    m_Ignored->setLayer(kIgnoreRaycastLayer);
    m_Trigger = body(box({2, 2, 0.2f}), {0, 0, 8}, BodyType::Static);
    m_Trigger->setTrigger(true);
    m_Behind = body(sphere(0.5f), {0, 0, -3}, BodyType::Static);
    m_Aside = body(sphere(0.5f), {3, 0, 3}, BodyType::Static);
  }
  PhysicsBody *m_Overlapped, *m_Near, *m_Far, *m_Ignored, *m_Trigger, *m_Behind, *m_Aside;
};

TEST_F(QueryTest, SphereSweepReportsOverlapFirstThenByDistance) {
  std::vector<PhysicsHit> hits = m_World.sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 2}, 10.0f);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].body, m_Overlapped);
  EXPECT_EQ(hits[0].point, glm::vec3(0.0f));
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].normal, glm::vec3(0, 0, -1));
  EXPECT_EQ(hits[1].body, m_Near);
  EXPECT_NEAR(hits[1].distance, 2.0f, 0.02f);
  EXPECT_NEAR(glm::distance(hits[1].point, glm::vec3(0, 0, 2.5f)), 0.0f, 0.02f);
  EXPECT_NEAR(hits[1].normal.z, -1.0f, 0.02f);
  EXPECT_EQ(hits[2].body, m_Far);
  EXPECT_EQ(hits[3].body, m_Trigger);
  EXPECT_NEAR(hits[3].distance, 8.0f - 0.1f - 0.5f, 0.02f);

  m_World.setQueriesHitTriggers(false);
  hits = m_World.sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f);
  EXPECT_EQ(hits.size(), 3u);
  // The length bounds the sweep; the default mask skips "Ignore Raycast" only.
  hits = m_World.sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 1.5f);
  ASSERT_EQ(hits.size(), 1u);
  hits = m_World.sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, kAllLayers);
  EXPECT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[2].body, m_Ignored);
}

TEST_F(QueryTest, RaycastHonoursLengthAndMask) {
  m_Near->setLayer(8);
  struct Case {
    float length;
    uint32_t mask;
    PhysicsBody* expected;
  };
  // The ray starts inside `overlapped`'s box, which rays do not report.
  for (Case c :
       {Case{10.0f, kDefaultRaycastLayers, m_Near}, Case{2.4f, kDefaultRaycastLayers, nullptr},
        Case{10.0f, kDefaultRaycastLayers & ~(1u << 8), m_Far},
        Case{10.0f, 1u << kIgnoreRaycastLayer, m_Ignored}, Case{10.0f, 0u, nullptr}}) {
    PhysicsHit hit;
    bool found = m_World.raycast({0, 0, 0}, {0, 0, 1}, hit, c.length, c.mask);
    EXPECT_EQ(found, c.expected != nullptr) << c.length << " " << c.mask;
    if (found) {
      EXPECT_EQ(hit.body, c.expected) << c.length << " " << c.mask;
    }
  }
  PhysicsHit hit;
  ASSERT_TRUE(m_World.raycast({0, 0, 0}, {0, 0, 5}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 0, 2.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
  m_World.setQueriesHitTriggers(false);
  EXPECT_FALSE(m_World.raycast({0, 0, 7}, {0, 0, 1}, hit, 5.0f));
}

TEST_F(QueryTest, OverlapSphereFindsEveryColliderItTouches) {
  std::vector<PhysicsHit> hits = m_World.overlapSphere({0, 0, 3.6f}, 1.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].body, m_Near);
  EXPECT_EQ(hits[1].body, m_Ignored);
  hits = m_World.overlapSphere({0.2f, 0, 7.2f}, 0.75f);
  ASSERT_EQ(hits.size(), 2u);
  m_World.setQueriesHitTriggers(false);
  hits = m_World.overlapSphere({0.2f, 0, 7.2f}, 0.75f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].body, m_Far);
}

TEST_F(PhysicsWorldTest, QueriesSeeBodiesWhereTheStepLeftThem) {
  PhysicsBody* fast = body(sphere(0.25f), {0, 0, 0});
  fast->setUseGravity(false);
  fast->setVelocity({50, 0, 0});
  m_World.step(kStep);
  // One step moved it a metre; stale bounds would hide it from the query.
  EXPECT_EQ(m_World.overlapSphere({1, 0, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(m_World.overlapSphere({0, 0, 0}, 0.1f).size(), 0u);
}

TEST_F(PhysicsWorldTest, CompoundHitsNameTheCollider) {
  PhysicsBody* b = m_World.createBody(true);
  ShapeSpec a = sphere(0.5f);
  a.position = {-2, 0, 0};
  a.user = &a;
  ShapeSpec c = box({1, 1, 1});
  c.position = {2, 0, 0};
  c.user = &c;
  ShapeSpec specs[] = {a, c};
  b->setShapes(specs);
  b->setUseGravity(false);
  b->setPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(b->position(), glm::vec3(0.0f));
  std::vector<PhysicsHit> hits = m_World.overlapSphere({2, 0, 0}, 0.2f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].shape, 1);
  EXPECT_EQ(b->shapeUser(hits[0].shape), &c);
  PhysicsHit hit;
  ASSERT_TRUE(m_World.raycast({-2, 5, 0}, {0, -1, 0}, hit, 10.0f));
  EXPECT_EQ(hit.shape, 0);
  hits = m_World.sphereCastAll({2, 5, 0}, 0.1f, {0, -1, 0}, 10.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].shape, 1);
  EXPECT_NEAR(hits[0].distance, 4.4f, 0.02f);
}

// A ball dropped through a basket-like trigger, for each kind of moving body.
TEST_F(PhysicsWorldTest, TriggerReportsEnterAndExitOnceOnTheExactStep) {
  for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic}) {
    PhysicsWorld w;
    PhysicsBody* basket = w.createBody(false);
    ShapeSpec net[] = {box({1, 0.4f, 1})};
    basket->setShapes(net);
    basket->setTrigger(true);
    basket->setPose({0, 2, 0}, glm::quat(1, 0, 0, 0));
    PhysicsBody* ball = w.createBody(true);
    ShapeSpec ballShape[] = {sphere(0.2f)};
    ball->setShapes(ballShape);
    ball->setType(type);
    ball->setPose({0, 5, 0}, glm::quat(1, 0, 0, 0));

    int enters = 0, exits = 0;
    int step = 0;
    for (; step < 150; ++step) {
      if (type == BodyType::Kinematic)
        ball->setPose({0, 5 - 0.05f * static_cast<float>(step), 0}, glm::quat(1, 0, 0, 0));
      float before = ball->position().y;
      w.step(kStep);
      float y = ball->position().y;
      bool inside = y - 0.2f < 2.2f && y + 0.2f > 1.8f;
      bool wasInside = before - 0.2f < 2.2f && before + 0.2f > 1.8f;
      enters += static_cast<int>(w.triggerEnters().size());
      exits += static_cast<int>(w.triggerExits().size());
      if (inside && !wasInside) {
        ASSERT_EQ(w.triggerEnters().size(), 1u) << step;
        EXPECT_EQ(w.triggerEnters()[0].trigger, basket);
        EXPECT_EQ(w.triggerEnters()[0].other, ball);
      }
      if (!inside && wasInside) {
        ASSERT_EQ(w.triggerExits().size(), 1u) << step;
      }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // The trigger does not stop or deflect the ball.
    if (type == BodyType::Dynamic) {
      EXPECT_LT(ball->position().y, 0.0f);
    }
  }
}

// A ball gliding along a row of static hold triggers, slow and fast, with and without
// sub-steps: every hold reports its enter on the step after which the ball overlaps it and its
// exit on the step after which it no longer does, whatever the broadphase saw mid-step.
TEST(TriggerRow, EveryHoldReportsOnTheExactStep) {
  struct Case {
    float speed;  // m/s along x
    int substeps;
  };
  const Case cases[] = {{1.0f, 1}, {6.0f, 1}, {6.0f, 8}, {20.0f, 8}, {20.0f, 2}};
  constexpr int kHolds = 12;
  constexpr float kSpacing = 1.0f, kHoldR = 0.25f, kBallR = 0.2f, kReach = kHoldR + kBallR;
  for (const Case& c : cases) {
    PhysicsWorld w;
    w.setSubsteps(c.substeps);
    std::vector<PhysicsBody*> holds;
    for (int i = 0; i < kHolds; ++i) {
      PhysicsBody* h = w.createBody(false);
      ShapeSpec s[] = {sphere(kHoldR)};
      h->setShapes(s);
      h->setTrigger(true);
      h->setPose({kSpacing * static_cast<float>(i + 1), 0, 0}, glm::quat(1, 0, 0, 0));
      holds.push_back(h);
    }
    PhysicsBody* ball = w.createBody(true);
    ShapeSpec s[] = {sphere(kBallR)};
    ball->setShapes(s);
    ball->setUseGravity(false);
    ball->setPose({0, 0.1f, 0}, glm::quat(1, 0, 0, 0));
    ball->setVelocity({c.speed, 0, 0});
    std::vector<int> enters(kHolds, 0), exits(kHolds, 0);
    for (int step = 0; ball->position().x < kSpacing * (kHolds + 1); ++step) {
      ASSERT_LT(step, 2000);
      const glm::vec3 before = ball->position();
      w.step(kStep);
      const glm::vec3 after = ball->position();
      for (int i = 0; i < kHolds; ++i) {
        const glm::vec3 at = holds[i]->position();
        const float was = glm::length(before - at) - kReach, is = glm::length(after - at) - kReach;
        int entered = 0, left = 0;
        for (const TriggerContact& e : w.triggerEnters())
          entered += e.trigger == holds[i] && e.other == ball;
        for (const TriggerContact& e : w.triggerExits())
          left += e.trigger == holds[i] && e.other == ball;
        enters[i] += entered;
        exits[i] += left;
        // Only clear cases: contact tests have a little slack at the surface.
        if (was > 0.01f && is < -0.01f) {
          EXPECT_EQ(entered, 1) << "speed " << c.speed << " hold " << i << " step " << step;
        }
        if (was < -0.01f && is > 0.01f) {
          EXPECT_EQ(left, 1) << "speed " << c.speed << " hold " << i << " step " << step;
        }
      }
    }
    for (int i = 0; i < kHolds; ++i) {
      // A step longer than the overlap can jump over a hold entirely; slower ones never do.
      const bool seen = c.speed * kStep < 2.0f * std::sqrt(kReach * kReach - 0.01f);
      if (!seen) continue;
      EXPECT_EQ(enters[i], 1) << "speed " << c.speed << " substeps " << c.substeps << " hold " << i;
      EXPECT_EQ(exits[i], 1) << "speed " << c.speed << " substeps " << c.substeps << " hold " << i;
    }
  }
}

TEST_F(PhysicsWorldTest, DisabledBodyLeavesTriggerSilently) {
  PhysicsBody* zone = body(box({2, 2, 2}), {0, 0, 0}, BodyType::Static);
  zone->setTrigger(true);
  PhysicsBody* b = body(sphere(0.2f), {0, 0, 0});
  b->setUseGravity(false);
  m_World.step(kStep);
  ASSERT_EQ(m_World.triggerEnters().size(), 1u);
  b->setEnabled(false);
  m_World.step(kStep);
  EXPECT_TRUE(m_World.triggerExits().empty());
  b->setEnabled(true);
  m_World.step(kStep);
  EXPECT_EQ(m_World.triggerEnters().size(), 1u);
  // A static collider inside a static trigger never reports.
  body(sphere(0.2f), {0.5f, 0, 0}, BodyType::Static);
  m_World.step(kStep);
  EXPECT_TRUE(m_World.triggerEnters().empty());
}

TEST_F(PhysicsWorldTest, LayerMatrixDecidesWhoCollides) {
  PhysicsBody* floor = body(box({20, 1, 20}), {0, -0.5f, 0}, BodyType::Static);
  floor->setLayer(10);
  PhysicsBody* rests = body(box({1, 1, 1}), {-3, 0.5f, 0});
  rests->setLayer(8);
  PhysicsBody* falls = body(box({1, 1, 1}), {3, 0.5f, 0});
  falls->setLayer(9);
  m_World.ignoreLayerCollision(9, 10, true);
  EXPECT_FALSE(m_World.layers().collides(10, 9));
  EXPECT_TRUE(m_World.layers().collides(8, 10));
  steps(50);
  EXPECT_NEAR(rests->position().y, 0.5f, 0.05f);
  EXPECT_LT(falls->position().y, -3.0f);

  // Turning the pair off while it already touches takes effect at once.
  m_World.ignoreLayerCollision(8, 10, true);
  steps(25);
  EXPECT_LT(rests->position().y, -0.5f);

  // Triggers follow the matrix too.
  PhysicsBody* zone = body(box({50, 50, 50}), {0, 0, 0}, BodyType::Static);
  zone->setTrigger(true);
  zone->setLayer(10);
  m_World.step(kStep);
  EXPECT_TRUE(m_World.triggerEnters().empty());
  m_World.ignoreLayerCollision(9, 10, false);
  m_World.step(kStep);
  ASSERT_EQ(m_World.triggerEnters().size(), 1u);
  EXPECT_EQ(m_World.triggerEnters()[0].other, falls);
}

TEST(PhysicsLayers, NamesAndMasks) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.name(kIgnoreRaycastLayer), "Ignore Raycast");
  EXPECT_EQ(layers.layerOf("Ignore Raycast"), 2);
  EXPECT_EQ(layers.layerOf("Hands"), -1);
  layers.setName(9, "Hands");
  EXPECT_EQ(layers.mask({"Hands", "Default", "nope"}), (1u << 9) | 1u);
  EXPECT_EQ(layers.name(40), "");
  layers.ignoreCollision(9, 31, true);
  EXPECT_FALSE(layers.collides(31, 9));
  EXPECT_EQ(layers.collisionMask(9), kAllLayers & ~(1u << 31));
}

TEST_F(PhysicsWorldTest, DebugDrawOutlinesCollidersAndJoints) {
  PhysicsBody* b = body(box({1, 1, 1}), {0, 0, 0});
  m_World.createSpring(*b, nullptr)->setConnectedAnchor({0, 3, 0});
  std::vector<DebugLine> lines;
  m_World.debugDraw(lines);
  ASSERT_GE(lines.size(), 13u);  // a box has 12 edges, plus the spring
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(std::abs(lines[i].from.x), 0.51f);
    EXPECT_LE(std::abs(lines[i].to.y), 0.51f);
  }
  EXPECT_EQ(lines.back().to, glm::vec3(0, 3, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

ShapeSpec capsuleX(float r, float h) {
  ShapeSpec s;
  s.type = ShapeSpec::Type::Capsule;
  s.radius = r;
  s.height = h;
  s.direction = 0;
  return s;
}

PhysicsBody* freeBody(PhysicsWorld& w, ShapeSpec shape, glm::vec3 pos,
                      BodyType type = BodyType::Dynamic) {
  PhysicsBody* b = w.createBody(true);
  ShapeSpec specs[] = {shape};
  b->setShapes(specs);
  b->setType(type);
  b->setUseGravity(false);
  b->setPose(pos, glm::quat(1, 0, 0, 0));
  return b;
}

TEST(RagdollProjection, AGapWiderThanTheDistanceIsClosedAfterEveryStep) {
  // A kinematic shoulder, an upper and a lower arm along +x, and a pull on the lower arm far
  // larger than the joints' solver passes hold. Without projection the arm opens (the fault
  // the projection is for); with it no gap is wider than the distance after any step. The
  // elbow is made first: the upper arm must still be put back before the lower one.
  struct Case {
    float projection;
    float bound;
  };
  const Case cases[] = {{0.0f, 1e9f}, {0.04f, 0.04f + 1e-4f}, {0.01f, 0.01f + 1e-4f}};
  for (const Case& c : cases) {
    PhysicsWorld w;
    PhysicsBody* top = freeBody(w, sphere(0.1f), {0, 5, 0}, BodyType::Kinematic);
    PhysicsBody* upper = freeBody(w, capsuleX(0.08f, 0.6f), {0.3f, 5, 0});
    PhysicsBody* lower = freeBody(w, capsuleX(0.08f, 0.6f), {0.9f, 5, 0});
    RagdollLimits wide;
    wide.swing1 = wide.swing2 = 1.4f;
    RagdollLink* elbow = w.createRagdollLink(*lower, upper, {0.6f, 5, 0}, {1, 0, 0}, wide);
    RagdollLink* shoulder = w.createRagdollLink(*upper, top, {0, 5, 0}, {1, 0, 0}, wide);
    elbow->setProjectionDistance(c.projection);
    shoulder->setProjectionDistance(c.projection);
    float widest = 0;
    for (int i = 0; i < 25; ++i) {
      lower->addForce({0, -60000, 20000});
      w.step(kStep);
      widest = std::max({widest, shoulder->anchorGap(), elbow->anchorGap()});
    }
    if (c.projection == 0.0f)
      EXPECT_GT(widest, 0.05f);
    else
      EXPECT_LE(widest, c.bound) << "projection " << c.projection;
    EXPECT_TRUE(std::isfinite(lower->position().x));
  }
}

TEST_F(PhysicsWorldTest, ASpinCapHoldsAfterEveryStepAndCanBeLifted) {
  PhysicsBody* capped = body(box({1, 0.2f, 0.2f}), {0, 5, 0});
  PhysicsBody* free = body(box({1, 0.2f, 0.2f}), {5, 5, 0});
  capped->setUseGravity(false);
  free->setUseGravity(false);
  capped->setMaxAngularVelocity(7.0f);
  for (PhysicsBody* b : {capped, free}) b->setAngularVelocity({0, 0, 40});
  m_World.step(kStep);
  EXPECT_LE(glm::length(capped->angularVelocity()), 7.0f + 1e-3f);
  EXPECT_GT(glm::length(free->angularVelocity()), 30.0f);
  capped->setMaxAngularVelocity(0.0f);
  capped->setAngularVelocity({0, 0, 40});
  m_World.step(kStep);
  EXPECT_GT(glm::length(capped->angularVelocity()), 30.0f);
}

TEST(InertiaScale, SlowsTheTurnAndOutlivesAMassChange) {
  // A 1 m bar pinned at one end to a kinematic body and pushed sideways at once: the pin turns
  // the push into a spin, ω = m·d·v / (s·I + m·d²), so five times the inertia about the centre
  // halves the spin (I = m/12, d = 0.5). The scale must survive a mass change made after it.
  auto spin = [](float scale) {
    PhysicsWorld w;
    PhysicsBody* pin = freeBody(w, sphere(0.05f), {0, 5, 0}, BodyType::Kinematic);
    PhysicsBody* bar = freeBody(w, box({1, 0.05f, 0.05f}), {0.5f, 5, 0});
    bar->setInertiaScale(scale);
    bar->setMass(2.0f);
    w.createRagdollLink(*bar, pin, {0, 5, 0}, {1, 0, 0},
                        RagdollLimits{1.5f, 1.5f, 0.5f, 1.0f, 0.3f, 1.0f});
    bar->setVelocity({0, 1, 0});
    w.step(kStep);
    return bar->angularVelocity().z;
  };
  const float plain = spin(1.0f);
  EXPECT_NEAR(plain, 1.5f, 0.15f);
  EXPECT_NEAR(spin(5.0f) / plain, 0.5f, 0.06f);
}

TEST_F(PhysicsWorldTest, ATiltLimitActsOnlyPastItsAngle) {
  // Two bars turning about z at the same rate; one may lean 1.2 rad at most. Below the limit
  // they move alike to the last bit; past it the limited one stops near its angle while the
  // other turns on.
  PhysicsBody* limited = body(box({0.2f, 1, 0.2f}), {0, 5, 0});
  PhysicsBody* free = body(box({0.2f, 1, 0.2f}), {5, 5, 0});
  limited->setMaxTilt(1.2f);
  for (PhysicsBody* b : {limited, free}) {
    b->setUseGravity(false);
    b->setAngularFactor({0, 0, 1});
    b->setAngularVelocity({0, 0, 2});
  }
  auto lean = [](const PhysicsBody* b) {
    const glm::vec3 up = b->rotation() * glm::vec3(0, 1, 0);
    return std::atan2(-up.x, up.y);
  };
  steps(25);  // about 1 rad
  EXPECT_EQ(lean(limited), lean(free));
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    m_World.step(kStep);
    widest = std::max(widest, std::abs(lean(limited)));
  }
  EXPECT_LT(widest, 1.2f + 0.05f);
  EXPECT_GT(std::abs(lean(free)), 2.3f);
}

// The face of a solid block, as a climbing wall's: its front at z = 0.38, 4 deep.
constexpr float kFace = 0.38f;
PhysicsBody* wallBlock(PhysicsWorld& w) {
  return freeBody(w, box({10, 10, 4}), {0, 0, kFace + 2}, BodyType::Static);
}

TEST(WallFace, ExtraJointPassesDoNotPushAPartIntoIt) {
  // A part against the face, jointed to an anchor that is pulled into the block: the joint
  // wants the part behind the face, the contact keeps it out. Joint rows with passes of their
  // own beyond the world's were solved alone in the last passes and won; with as many world
  // passes as joint passes the contact has the last word.
  auto sink = [](int worldPasses) {
    PhysicsWorld w;
    w.setSubsteps(4);
    w.setSolverIterations(worldPasses);
    wallBlock(w);
    PhysicsBody* anchor = freeBody(w, sphere(0.05f), {0, 0, kFace - 0.5f}, BodyType::Kinematic);
    PhysicsBody* part = freeBody(w, sphere(0.13f), {0, 0, kFace - 0.13f});
    part->setUseGravity(false);
    RagdollLink* link =
        w.createRagdollLink(*part, anchor, {0, 0, kFace - 0.3f}, {0, 0, 1}, RagdollLimits{});
    link->setSolverIterations(30);
    float deepest = -1e9f;
    for (int i = 0; i < 30; ++i) {
      anchor->setPose({0, 0, kFace - 0.5f + 0.01f * static_cast<float>(std::min(i, 20))},
                      glm::quat(1, 0, 0, 0));
      w.step(kStep);
      deepest = std::max(deepest, part->extentAlong({0, 0, 1}) - kFace);
    }
    return deepest;
  };
  EXPECT_EQ(PhysicsWorld().solverIterations(), 10);
  EXPECT_GT(sink(10), 0.05f) << "the fixture no longer shows the fault";
  EXPECT_LE(sink(30), 0.05f);
}

// A part flung at the face a little slower than its own thickness per step, so Bullet's sweep
// never starts, ends a step inside the block (0.06 short of it at one step, 0.12 on at the
// next). Swept against static colliders it stops at the face, and only there: a trigger and a
// body its layer does not meet, both in its way, do not stop it.
TEST(WallFace, AFastPartIsSweptToTheFaceNotIntoIt) {
  struct Run {
    float deepest = -1e9f;
    float speedLeft = 0.0f;
  };
  // Colliders without a rigid body, as a level's wall and holds are.
  auto fixed = [](PhysicsWorld& w, ShapeSpec shape, glm::vec3 pos) {
    PhysicsBody* b = w.createBody(false);
    ShapeSpec specs[] = {shape};
    b->setShapes(specs);
    b->setPose(pos, glm::quat(1, 0, 0, 0));
    return b;
  };
  auto fling = [&](float sweep, bool obstacles) {
    PhysicsWorld w;
    fixed(w, box({10, 10, 4}), {0, 0, kFace + 2});
    if (obstacles) {
      PhysicsBody* trigger = fixed(w, sphere(0.2f), {0, 0, kFace - 0.4f});
      trigger->setTrigger(true);
      PhysicsBody* other = freeBody(w, sphere(0.1f), {0, 0, kFace - 0.3f}, BodyType::Kinematic);
      other->setLayer(9);
    }
    w.ignoreLayerCollision(8, 9, true);
    PhysicsBody* part = freeBody(w, sphere(0.13f), {0, 0, kFace - 0.13f - 0.06f - 0.36f});
    part->setLayer(8);
    part->setStaticSweep(sweep);
    part->setVelocity({0, 0, 6});  // 0.12 a step, under its 0.13
    Run r;
    for (int i = 0; i < 6; ++i) {
      w.step(kStep);
      r.deepest = std::max(r.deepest, part->extentAlong({0, 0, 1}) - kFace);
    }
    r.speedLeft = part->velocity().z;
    return r;
  };
  EXPECT_GT(fling(0.0f, false).deepest, 0.04f) << "the fixture no longer shows the fault";
  for (bool obstacles : {false, true}) {
    const Run r = fling(0.03f, obstacles);
    EXPECT_LE(r.deepest, 0.03f) << obstacles;
    EXPECT_GT(r.deepest, -0.05f) << "stopped before the face, obstacles " << obstacles;
    EXPECT_LE(r.speedLeft, 0.5f) << obstacles;
  }
}

// A forearm hanging from a kinematic elbow just in front of the face, turned about the elbow so
// that its far end lies 0.45 inside the block: the solver alone leaves it deep after a step.
// With the static sweep the arm is turned back out about its joint, which stays closed, in
// either projection order, and Bullet's own continuous collision is off for it.
TEST(WallFace, ALimbTurnedIntoTheBlockIsTurnedOutAboutItsJoint) {
  struct Run {
    float deepest = 0.0f;
    float gap = 0.0f;
  };
  auto turnIn = [](float sweep, bool fromHolds) {
    PhysicsWorld w;
    w.setProjectsFromHolds(fromHolds);
    w.setKeepsOutOfStatic(true);
    // A collider without a rigid body, as a level's wall is.
    PhysicsBody* block = w.createBody(false);
    ShapeSpec blockShape[] = {box({10, 10, 4})};
    block->setShapes(blockShape);
    block->setPose({0, 0, kFace + 2}, glm::quat(1, 0, 0, 0));
    const glm::vec3 elbow{0, 0, kFace - 0.12f};
    PhysicsBody* upper = freeBody(w, sphere(0.05f), elbow, BodyType::Kinematic);
    PhysicsBody* fore = freeBody(w, capsuleX(0.1f, 0.8f), elbow + glm::vec3(0.4f, 0, 0));
    fore->setStaticSweep(sweep);
    RagdollLimits wide;
    wide.swing1 = wide.swing2 = 1.4f;
    RagdollLink* link = w.createRagdollLink(*fore, upper, elbow, {1, 0, 0}, wide);
    link->setProjectionDistance(0.04f);
    w.step(kStep);  // the joint is built at the straight pose
    const glm::quat turn = glm::angleAxis(glm::radians(-40.0f), glm::vec3(0, 1, 0));
    fore->setPose(elbow + turn * glm::vec3(0.4f, 0, 0), turn);
    EXPECT_GT(fore->extentAlong({0, 0, 1}) - kFace, 0.4f);
    w.step(kStep);
    Run r{fore->extentAlong({0, 0, 1}) - kFace, link->anchorGap()};
    EXPECT_EQ(fore->bulletObject()->getCcdMotionThreshold() > 0.0f, sweep == 0.0f);
    return r;
  };
  EXPECT_GT(turnIn(0.0f, false).deepest, 0.1f) << "the fixture no longer shows the fault";
  for (bool fromHolds : {false, true}) {
    const Run r = turnIn(0.03f, fromHolds);
    EXPECT_LE(r.deepest, 0.03f) << fromHolds;
    EXPECT_LE(r.gap, 0.04f + 1e-4f) << fromHolds;  // the projection's bound
  }
}

// A hand held by a spring to a world point, hanging below a chest that is jerked 0.3 away: the
// projection closes the joint either by moving the hand onto the chest (from the top) or the
// chest onto the hand (from holds), which leaves the hand on its hold.
TEST(RagdollProjection, FromHoldsMovesThePartsAwayFromTheHoldingHand) {
  auto handMoves = [](bool fromHolds) {
    PhysicsWorld w;
    w.setProjectsFromHolds(fromHolds);
    PhysicsBody* chest = freeBody(w, box({0.4f, 0.5f, 0.25f}), {0, 5, 0});
    PhysicsBody* hand = freeBody(w, sphere(0.13f), {0, 4.5f, 0});
    RagdollLink* wrist = w.createRagdollLink(*hand, chest, {0, 4.7f, 0}, {0, -1, 0}, {});
    wrist->setProjectionDistance(0.04f);
    SoftSpring* hold = w.createSpring(*hand, nullptr);
    hold->setConnectedAnchor({0, 4.5f, 0});
    hold->setSettings(SpringSettings{4000.0f, 0.3f, 0.0f, 0.0f, 0.025f});
    w.step(kStep);
    chest->setPose({0.3f, 5, 0}, glm::quat(1, 0, 0, 0));
    w.step(kStep);
    EXPECT_LE(wrist->anchorGap(), 0.04f + 1e-4f) << fromHolds;
    return glm::distance(hand->position(), glm::vec3(0, 4.5f, 0));
  };
  const float fromTop = handMoves(false), fromHolds = handMoves(true);
  std::printf("the holding hand moved %.3f from the top, %.3f from holds\n", fromTop, fromHolds);
  EXPECT_GT(fromTop, 0.05f);
  EXPECT_LT(fromHolds, 0.02f);
}

}  // namespace
}  // namespace engine
