// The physics components inside the engine's frame: Transform sync, colliders, triggers,
// joints, activation and the Physics queries.
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/spring_joint.h"

#include <gtest/gtest.h>
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Size of the gravity the tests expect; it acts along negative y.
constexpr float kG = 9.81f;

// Records the trigger calls its object receives.
class TriggerProbe : public Component {
  ENGINE_COMPONENT(TriggerProbe, Component)
 public:
  // Names are stored rather than pointers, so the record stays readable after the other object is
  // destroyed.
  std::vector<std::string> calls;
  void onTriggerEnter(Collider& other) override {
    calls.push_back("enter " + other.gameObject()->name());
  }
  void onTriggerExit(Collider& other) override {
    calls.push_back("exit " + other.gameObject()->name());
  }
};
ENGINE_TYPE(TriggerProbe, "TriggerProbe") {}

class PhysicsComponents : public testsupport::EngineTest {
 protected:
  // Each frame lasts exactly one fixed step, so n frames advance the physics by n steps. The
  // expected values below take a step as 0.02 s: 50 steps are one second.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) World::instance().frame(Time::kFixedStep);
  }
  // The position is a world position even when a parent is given. It is set before the components
  // are added, so the body starts there and not at the origin.
  static GameObject* ball(const char* name, glm::vec3 pos, float radius = 0.5f,
                          Transform* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setPosition(pos);
    o->addComponent<SphereCollider>()->setRadius(radius);
    o->addComponent<Rigidbody>();
    return o;
  }
  // Has no Rigidbody, so it is static scenery until a test adds one. The size is the full edge
  // length: a floor of height 1 centred at y = -0.5 has its top at 0.
  static GameObject* block(const char* name, glm::vec3 pos, glm::vec3 size) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(pos);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
  }
};

TEST_F(PhysicsComponents, StepMovesTheTransformAndGameMovesTheBody) {
  GameObject* o = ball("ball", {0, 10, 0});
  auto* rb = o->getComponent<Rigidbody>();
  steps(10);
  EXPECT_EQ(o->transform().position(), rb->position());
  // Ten steps are 0.2 s, so the ball falls at 9.81 * 0.2 = 1.962 m/s.
  EXPECT_NEAR(rb->velocity().y, -kG * 0.2f, 1e-3f);

  // A move by game code is a teleport that keeps the velocity.
  glm::vec3 v = rb->velocity();
  o->transform().setPosition({5, 50, 0});
  steps(1);
  // The step updates the velocity first and then moves by the new velocity. From -1.962 it goes to
  // -2.158 m/s, and 0.02 s of that takes y from 50 to about 49.957.
  EXPECT_NEAR(o->transform().position().y, 50.0f + (v.y - kG * 0.02f) * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(o->transform().position().x, 5.0f);

  // So is a move of a parent.
  GameObject* root = GameObject::create("root");
  GameObject* child = ball("child", {0, 0, 0}, 0.5f, &root->transform());
  // A kinematic body does not fall, so only the parent's move can bring it to z = 20.
  child->getComponent<Rigidbody>()->setKinematic(true);
  root->transform().setPosition({0, 0, 20});
  steps(1);
  EXPECT_FLOAT_EQ(child->getComponent<Rigidbody>()->position().z, 20.0f);
}

TEST_F(PhysicsComponents, NestedBodiesEachEndWhereTheirBodyIs) {
  // A parent body and a child body falling apart: writing the parent first keeps the child
  // from being carried along by its parent's move.
  GameObject* parent = ball("parent", {0, 10, 0});
  GameObject* child = ball("child", {3, 10, 0}, 0.5f, &parent->transform());
  // Without gravity the child keeps its height and only drifts along z, so a drop in its y could
  // only come from the parent. In 25 steps the parent falls about 1.27 m, which would show
  // clearly.
  child->getComponent<Rigidbody>()->setUseGravity(false);
  child->getComponent<Rigidbody>()->setVelocity({0, 0, 1});
  steps(25);
  EXPECT_NEAR(
      glm::distance(child->transform().position(), child->getComponent<Rigidbody>()->position()),
      0.0f, 1e-4f);
  EXPECT_NEAR(child->transform().position().y, 10.0f, 1e-4f);
  EXPECT_LT(parent->transform().position().y, 9.0f);
}

TEST_F(PhysicsComponents, CollidersAreStaticUntilTheObjectGetsARigidbody) {
  block("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = block("crate", {0, 3, 0}, {1, 1, 1});
  steps(10);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 3.0f);
  auto* rb = crate->addComponent<Rigidbody>();
  EXPECT_EQ(crate->getComponent<BoxCollider>()->attachedRigidbody(), rb);
  // Two seconds are ample for the fall of 2.5 m, about 0.7 s, and for coming to rest with the
  // centre half an edge above the floor.
  steps(100);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  // Without its Rigidbody it is static again, where it came to rest.
  destroy(rb);
  // Read after the Rigidbody is gone, so the exact comparison below shows that the static crate
  // does not move at all.
  glm::vec3 rest = crate->transform().position();
  steps(10);
  EXPECT_EQ(crate->transform().position(), rest);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, crate->getComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

// The ball starts above the basket, which spans y from 1.85 to 2.15, and falls freely right
// through it, because a trigger reports contact but does not push back.
TEST_F(PhysicsComponents, BallThroughBasketTriggersBothObjectsOncePerPass) {
  GameObject* basket = block("basket", {0, 2, 0}, {1.2f, 0.3f, 1.2f});
  basket->getComponent<BoxCollider>()->setTrigger(true);
  auto* basketProbe = basket->addComponent<TriggerProbe>();
  GameObject* b = ball("ball", {0, 6, 0}, 0.25f);
  auto* ballProbe = b->addComponent<TriggerProbe>();
  steps(100);
  // Exact lists, not just the last call: a repeated enter while the ball is still inside would
  // fail here.
  EXPECT_EQ(basketProbe->calls, (std::vector<std::string>{"enter ball", "exit ball"}));
  EXPECT_EQ(ballProbe->calls, (std::vector<std::string>{"enter basket", "exit basket"}));
  EXPECT_LT(b->transform().position().y, 0.0f);

  // A kinematic body carried through by game code counts too, and so does a trigger that
  // moves onto a resting body.
  b->getComponent<Rigidbody>()->setKinematic(true);
  b->transform().setPosition({0, 2, 0});
  steps(1);
  EXPECT_EQ(basketProbe->calls.back(), "enter ball");
  b->transform().setPosition({5, 0, 0});
  steps(1);
  EXPECT_EQ(basketProbe->calls.back(), "exit ball");
  // Here the trigger moves and the ball stays. The basket now spans y from 0.05 to 0.35 and the
  // ball at y = 0 reaches up to 0.25, so they overlap.
  basket->transform().setPosition({5, 0.2f, 0});
  steps(1);
  EXPECT_EQ(basketProbe->calls.back(), "enter ball");
  // Two calls from the fall, two from the carried pass and one from the basket's own move.
  EXPECT_EQ(basketProbe->calls.size(), 5u);
}

// Both balls enter the zone in the same step, so the first destroy happens while another trigger
// call is still to come. Ball a also has a probe of its own, whose object may be gone by the time
// it would be called.
TEST_F(PhysicsComponents, TriggerHandlerMayDestroyWhatItTouches) {
  struct Killer : TriggerProbe {
    void onTriggerEnter(Collider& other) override { destroy(other.gameObject()); }
  };
  GameObject* zone = block("zone", {0, 0, 0}, {10, 1, 10});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  zone->addComponent<Killer>();
  // A Ref tests false once its object is destroyed, where a plain pointer would dangle.
  Ref<GameObject> a = ball("a", {0, 0, 0});
  a->addComponent<TriggerProbe>();
  Ref<GameObject> b = ball("b", {2, 0, 0});
  steps(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  steps(2);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 5.0f).size(), 1u);  // only the zone is left
}

TEST_F(PhysicsComponents, DeactivatedObjectsLeaveTheWorldWithTheirJoints) {
  GameObject* hand = ball("hand", {0, 5, 0}, 0.1f);
  auto* joint = hand->addComponent<SpringJoint>();
  joint->setSpring(4000.0f);
  joint->setDamper(0.3f);
  joint->setAutoConfigureConnectedAnchor(false);
  joint->setConnectedAnchor({0, 5, 0});
  steps(50);
  EXPECT_TRUE(joint->isActing());
  // At rest the spring carries the weight, so the hand hangs lower by m * g / k. With a mass of 1
  // that is 9.81 / 4000, about 2.5 mm.
  EXPECT_NEAR(hand->transform().position().y, 5.0f - kG / 4000.0f, 2e-4f);

  auto* rb = hand->getComponent<Rigidbody>();
  // Gives the body a speed just before it is switched off, so that the zero velocity after
  // reactivation proves something.
  rb->setVelocity({3, 0, 0});
  hand->setActive(false);
  // No step runs between the deactivation and these checks: the body and its joint leave at once.
  EXPECT_FALSE(joint->isActing());
  EXPECT_TRUE(Physics::overlapSphere({0, 5, 0}, 0.5f).empty());
  steps(5);
  // It comes back where its object is now, at rest, still held.
  hand->transform().setPosition({0.5f, 5, 0});
  hand->setActive(true);
  // The query finds the hand before any step has run, so activation itself puts the body back at
  // the object's new place.
  EXPECT_EQ(Physics::overlapSphere({0.5f, 5, 0}, 0.2f).size(), 1u);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  steps(1);
  EXPECT_TRUE(joint->isActing());
  // The anchor is still at x = 0 and the hand now at 0.5, so the spring pulls it towards negative
  // x.
  EXPECT_LT(rb->velocity().x, -1.0f);

  // Destroying the joint lets go in the same step.
  steps(50);
  // Taken before the joint goes. One step later only gravity may have changed it, by 9.81 * 0.02 =
  // 0.196 m/s; any remaining spring force would add to that.
  glm::vec3 v = rb->velocity();
  destroy(joint);
  steps(1);
  EXPECT_NEAR(glm::distance(rb->velocity(), v - glm::vec3(0, kG * 0.02f, 0)), 0.0f, 1e-4f);
}

TEST_F(PhysicsComponents, HandAndBallSpringsAsTheGameSetsThemUp) {
  // A hand holds on to a point on a hold: the joint goes to the world point given last.
  GameObject* hand = ball("hand", {0, 5, 0}, 0.15f);
  hand->getComponent<Rigidbody>()->setMass(1.0f);
  auto* hold = hand->addComponent<SpringJoint>();
  hold->setConnectedBody(nullptr);
  hold->setSpring(4000.0f);
  hold->setDamper(0.3f);
  hold->setAnchor({0, 0.006f, 0});
  hold->setAutoConfigureConnectedAnchor(false);
  hold->setConnectedAnchor(hand->transform().transformPoint({0, 0.006f, 0}));
  EXPECT_EQ(hold->connectedAnchor(), glm::vec3(0, 5.006f, 0));
  // Replaces the point set above, so the hand has to travel to the new one and settle there.
  hold->setConnectedAnchor({0.2f, 5.2f, 0});

  // The ball is tied to the hand in the ball's own frame.
  GameObject* b = ball("ball", {0.2f, 4.7f, 0}, 0.5f);
  b->getComponent<Rigidbody>()->setMass(0.6f);
  auto* grab = hand->addComponent<SpringJoint>();
  grab->setConnectedBody(b->getComponent<Rigidbody>());
  grab->setSpring(100000.0f);
  grab->setDamper(100.0f);
  grab->setMaxDistance(0.002f);
  grab->setMinDistance(0.001f);
  grab->setTolerance(0.01f);
  grab->setAutoConfigureConnectedAnchor(false);
  grab->setAnchor({0, 0.009f, 0});
  // The top of the ball in its own frame, as its radius is 0.5. With the anchors this close the
  // hand's sphere overlaps the ball, so the expected gap can only hold if the joined bodies do not
  // push each other apart.
  grab->setConnectedAnchor({0, 0.5f, 0});
  // A full minute of simulation, so that the swinging has died down before the small offsets are
  // measured.
  steps(3000);

  glm::vec3 handAnchor = hand->transform().transformPoint({0, 0.006f, 0});
  EXPECT_NEAR(handAnchor.x, 0.2f, 1e-3f);
  // The hold carries hand and ball together, 1.0 + 0.6 = 1.6 kg, and stretches by about 3.9 mm.
  EXPECT_NEAR(5.2f - handAnchor.y, 1.6f * kG / 4000.0f, 2e-4f);
  float gap = glm::distance(hand->transform().transformPoint({0, 0.009f, 0}),
                            b->transform().transformPoint({0, 0.5f, 0}));
  // This spring carries the ball alone and pulls only beyond its maximum distance of 2 mm. The
  // weight adds about 0.059 mm, and the tolerance is kept below that so a missing stretch is
  // noticed.
  EXPECT_NEAR(gap, 0.002f + 0.6f * kG / 100000.0f, 3e-5f);
}

TEST_F(PhysicsComponents, AutoConfiguredAnchorHoldsTheBodyWhereItIs) {
  GameObject* a = ball("a", {0, 5, 0}, 0.2f);
  GameObject* b = ball("b", {1, 5, 0}, 0.2f);
  b->getComponent<Rigidbody>()->setKinematic(true);
  auto* j = a->addComponent<SpringJoint>();
  j->setSpring(100000.0f);
  j->setDamper(100.0f);
  j->setConnectedBody(b->getComponent<Rigidbody>());
  j->setAnchor({0, 0.1f, 0});
  // The anchor lies at (0, 5.1, 0) in the world; seen from b at (1, 5, 0) that is (-1, 0.1, 0). It
  // is already up to date here, before the first step.
  EXPECT_NEAR(glm::distance(j->connectedAnchor(), glm::vec3(-1, 0.1f, 0)), 0.0f, 1e-5f);
  steps(100);
  EXPECT_NEAR(glm::distance(a->transform().position(), glm::vec3(0, 5 - kG / 100000.0f, 0)), 0.0f,
              1e-4f);
  // Moving the anchor re-configures; switching it off keeps the last value.
  j->setAnchor({0, 0.3f, 0});
  j->setAutoConfigureConnectedAnchor(false);
  // The wider tolerance leaves room for the small sag of a, which is part of the newly computed
  // anchor.
  EXPECT_NEAR(glm::distance(j->connectedAnchor(), glm::vec3(-1, 0.3f, 0)), 0.0f, 1e-3f);
}

TEST_F(PhysicsComponents, RagdollPartsStayJointedAcrossDeactivation) {
  GameObject* figure = GameObject::create("figure");
  GameObject* torso = ball("torso", {0, 5, 0}, 0.3f, &figure->transform());
  torso->getComponent<Rigidbody>()->setKinematic(true);
  GameObject* arm = GameObject::create("arm", &torso->transform());
  arm->transform().setPosition({0.8f, 5, 0});
  auto* cap = arm->addComponent<CapsuleCollider>();
  // Lays the capsule along its local x axis. With a height of 0.8 it reaches from x = 0.4 to 1.2,
  // so the joint anchor at -0.4 is its inner end.
  cap->setDirection(0);
  cap->setRadius(0.1f);
  cap->setHeight(0.8f);
  auto* joint = arm->addComponent<RagdollJoint>();  // brings its own Rigidbody
  ASSERT_NE(arm->getComponent<Rigidbody>(), nullptr);
  joint->setConnectedBody(torso->getComponent<Rigidbody>());
  joint->setAnchor({-0.4f, 0, 0});
  joint->setLimits(30.0f, 30.0f, 10.0f);
  steps(100);
  EXPECT_TRUE(joint->isActing());
  // The arm's inner end must stay where it was at the start, since the torso is kinematic and does
  // not move.
  glm::vec3 shoulder = arm->transform().transformPoint({-0.4f, 0, 0});
  EXPECT_NEAR(glm::distance(shoulder, glm::vec3(0.4f, 5, 0)), 0.0f, 0.02f);
  glm::vec3 dir = arm->transform().rotation() * glm::vec3(1, 0, 0);
  // The arm starts unrotated, so the angle between its x axis and the world's is how far it has
  // swung: at most the limit of 30 degrees plus 6 of slack. Rounding can push dir.x just past 1,
  // where acos gives NaN, hence the clamp.
  EXPECT_LT(std::acos(std::clamp(dir.x, -1.0f, 1.0f)), glm::radians(36.0f));
  EXPECT_LT(dir.y, -0.3f);  // it hangs down as far as the cone allows

  // Switching off the common parent takes out both bodies and the joint between them together.
  figure->setActive(false);
  EXPECT_FALSE(joint->isActing());
  figure->setActive(true);
  steps(50);
  EXPECT_TRUE(joint->isActing());
  shoulder = arm->transform().transformPoint({-0.4f, 0, 0});
  EXPECT_NEAR(glm::distance(shoulder, glm::vec3(0.4f, 5, 0)), 0.0f, 0.02f);
}

TEST_F(PhysicsComponents, QueriesUseObjectLayersAndTheTriggerSetting) {
  GameObject* hold = block("hold", {0, 0, 2}, {1, 1, 1});
  GameObject* hand = ball("hand", {0, 0, 4}, 0.3f);
  hand->getComponent<Rigidbody>()->setUseGravity(false);
  GameObject* zone = block("zone", {0, 0, 6}, {1, 1, 1});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  // Spans z from -0.7 to 0.3, so the casts from the origin begin inside it.
  block("start", {0, 0, -0.2f}, {1, 1, 1});

  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
  };
  std::vector<RaycastHit> hits = Physics::sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f);
  // The hits come sorted by distance, although start was created last.
  EXPECT_EQ(names(hits), (std::vector<std::string>{"start", "hold", "hand", "zone"}));
  // A collider that the sphere overlaps at the very start is reported with a zero point, not with
  // a point on its surface.
  EXPECT_EQ(hits[0].point, glm::vec3(0.0f));
  EXPECT_NEAR(hits[1].point.z, 1.5f, 0.02f);
  EXPECT_EQ(hits[2].rigidbody(), hand->getComponent<Rigidbody>());

  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(names(Physics::sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f)).size(), 3u);
  Physics::setQueriesHitTriggers(true);

  // The object's layer counts from the next step on.
  Physics::setLayerName(9, "PlayerArm");
  hand->setLayer(Physics::nameToLayer("PlayerArm"));
  // Casts without a mask skip this layer, but the overlap query at the end still finds the hold.
  hold->setLayer(kIgnoreRaycastLayer);
  steps(1);
  EXPECT_EQ(names(Physics::sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f)),
            (std::vector<std::string>{"start", "hand", "zone"}));
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::raycast(Ray({0, 0, 1}, {0, 0, 1}), hit, 40.0f, Physics::getMask({"PlayerArm"})));
  EXPECT_EQ(hit.collider->gameObject(), hand);
  // The ray starts at z = 1 and the near side of the hand is at 4 - 0.3 = 3.7, which gives 2.7.
  // The same ray limited to 2.5 therefore falls short.
  EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);
  EXPECT_FALSE(
      Physics::raycast(Ray({0, 0, 1}, {0, 0, 1}), hit, 2.5f, Physics::getMask({"PlayerArm"})));

  // Covers z from 1.5 to 4.5, which takes in the hold and the hand but not the zone, whose near
  // face is at 5.5.
  std::vector<Collider*> around = Physics::overlapSphere({0, 0, 3}, 1.5f);
  ASSERT_EQ(around.size(), 2u);
  EXPECT_EQ(around[0]->gameObject(), hold);
  EXPECT_EQ(around[1]->gameObject(), hand);
}

TEST_F(PhysicsComponents, SeveralCollidersOfOneBodyAreTellApart) {
  GameObject* o = GameObject::create("dumbbell");
  auto* left = o->addComponent<SphereCollider>();
  left->setCenter({-1, 0, 0});
  left->setRadius(0.3f);
  auto* right = o->addComponent<BoxCollider>();
  right->setCenter({1, 0, 0});
  right->setSize({0.6f, 0.6f, 0.6f});
  auto* sensor = o->addComponent<SphereCollider>();
  sensor->setTrigger(true);
  sensor->setRadius(0.2f);
  o->addComponent<Rigidbody>()->setUseGravity(false);
  // Scaling comes after the colliders and the body exist, and must still reach both centres and
  // sizes: the box moves to x = 2 and the left sphere to x = -2 with a radius of 0.6.
  o->transform().setLocalScale({2, 2, 2});
  steps(1);
  std::vector<Collider*> found = Physics::overlapSphere({2, 0, 0}, 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], right);
  // Lies within the scaled sphere, which reaches x = -2.6. With an unscaled radius of 0.3 it would
  // end at -2.3 and the query would find nothing.
  found = Physics::overlapSphere({-2.5f, 0, 0}, 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], left);
  found = Physics::overlapSphere({0, 0.3f, 0}, 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], sensor);
  // The body's own trigger does not report its own colliders.
  auto* probe = o->addComponent<TriggerProbe>();
  steps(3);
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(PhysicsComponents, LayerMatrixAndResetBringDefaultsBack) {
  Physics::setLayerName(8, "Figure");
  Physics::ignoreLayerCollision(8, 8);
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 8));
  GameObject* a = ball("a", {0, 0, 0});
  // Two balls of radius 0.5 with centres 0.5 apart overlap deeply, so without the ignored layer
  // pair they would be pushed apart.
  GameObject* b = ball("b", {0, 0.5f, 0});
  a->getComponent<Rigidbody>()->setUseGravity(false);
  b->getComponent<Rigidbody>()->setUseGravity(false);
  a->setLayer(8);
  b->setLayer(8);
  steps(5);
  EXPECT_EQ(a->transform().position(), glm::vec3(0.0f));  // overlapping but not pushed apart

  // Changed just before the reset, so that there is a setting away from its default to bring back.
  Physics::setQueriesHitTriggers(false);
  World::instance().reset();
  EXPECT_TRUE(Physics::queriesHitTriggers());
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 8));
  EXPECT_EQ(Physics::layerToName(8), "");
  EXPECT_EQ(Physics::layerToName(2), "Ignore Raycast");
  EXPECT_EQ(Physics::world().bodyCount(), 0u);
}

TEST_F(PhysicsComponents, InstantiatedTemplateKeepsItsPhysicsSettings) {
  GameObject* tpl = GameObject::createTemplate("tpl");
  auto* rb = tpl->addComponent<Rigidbody>();
  rb->setMass(3.125f);
  rb->setKinematic(true);
  rb->setConstraints(RigidbodyConstraints::FreezePositionZ);
  tpl->addComponent<CapsuleCollider>()->setHeight(3.0f);
  EXPECT_EQ(Physics::world().bodyCount(), 0u);  // templates never simulate

  GameObject* copy = World::instance().instantiate(*tpl);
  auto* crb = copy->getComponent<Rigidbody>();
  EXPECT_TRUE(crb->isKinematic());
  steps(5);
  EXPECT_EQ(copy->transform().position(), glm::vec3(0.0f));
  crb->setKinematic(false);
  // Pushes along the frozen axis, so z must stay 0. The same impulse along x gives 31.25 / 3.125 =
  // 10 m/s, which also shows that the copy has the template's mass.
  crb->addImpulse({0, 0, 31.25f});
  crb->addImpulse({31.25f, 0, 0});
  EXPECT_NEAR(crb->velocity().x, 10.0f, 1e-4f);
  steps(5);
  EXPECT_FLOAT_EQ(copy->transform().position().z, 0.0f);
  EXPECT_EQ(copy->getComponent<CapsuleCollider>()->height(), 3.0f);
  destroyImmediate(tpl);
}

}  // namespace
}  // namespace engine
