#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/particle_system.h"
#include "tests/game/player/climbing_fixture.h"

using namespace climbtest;

namespace game {

// Reaches the hand's private offset step.
class StickablePartProbe {
 public:
  static float getOffset(const StickablePart& hand, glm::vec2 drag) { return hand.getOffset(drag); }
};

}  // namespace game

namespace {

// The left hand of a figure at (0, 5, 0): its hand point is at (-1, 5, 0), so its sweep runs
// from z = -1 to z = 2 along x = -1, y = 5 with a radius of 0.5.
class StickTest : public ClimbingTest {
 protected:
  void load(Json holds) {
    Json children = {miniFigure("Figure", {0, 5, 0})};
    for (auto& h : holds) children.push_back(h);
    testLevel("stick", miniLevel("Stick", children));
    services({"test/stick.json"});
    ASSERT_TRUE(loadLevel(1));
    hand = player()->StickableParts().at(0).get();
    hand->onStick.add([this](StickablePart* h) {
      m_Events.push_back(std::string("stick:") + (h->IsSticked() ? "joint" : "no joint"));
    });
    hand->onUnstick.add([this](StickablePart* h) {
      m_Events.push_back(std::string("unstick:") + (h->IsSticked() ? "joint" : "no joint"));
    });
  }
  std::vector<std::string> takeHandEvents() {
    std::vector<std::string> out;
    for (auto& e : takeEvents())
      if (e.rfind("stick:", 0) == 0 || e.rfind("unstick:", 0) == 0) out.push_back(e);
    return out;
  }
  size_t voices() const { return engine::Audio::mixer().playingCount(); }

  StickablePart* hand = nullptr;
};

TEST_F(StickTest, StickTiesTheHandToTheContactPointWithTheLimbSpring) {
  load({miniHold("Hold", {-1, 5, 0.5f})});
  const size_t before = voices();
  bool wasSticked = false;
  hand->Stick(wasSticked);
  EXPECT_TRUE(wasSticked);
  ASSERT_TRUE(hand->IsSticked());
  // Listeners of the stick run before the joint exists.
  EXPECT_EQ(takeHandEvents(), (std::vector<std::string>{"stick:no joint"}));
  engine::SpringJoint* joint = hand->joint();
  EXPECT_EQ(joint->gameObject(), hand->gameObject());
  EXPECT_EQ(joint->connectedBody(), nullptr);
  EXPECT_FLOAT_EQ(joint->spring(), 4000.0f);
  EXPECT_FLOAT_EQ(joint->damper(), 0.3f);
  EXPECT_EQ(joint->anchor(), glm::vec3(0, 0.006f, 0));
  EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
  // The sphere first touches the hold's near side: centre at z = 0.5 - 0.2 - 0.5.
  const glm::vec3 contact = joint->connectedAnchor();
  EXPECT_NEAR(contact.x, -1.0f, 1e-3f);
  EXPECT_NEAR(contact.y, 5.0f, 1e-3f);
  EXPECT_NEAR(contact.z, 0.3f, 1e-3f);
  EXPECT_EQ(voices(), before + 1);  // the stick sound
  engine::ParticleSystem* vfx = hand->stickVfx();
  EXPECT_TRUE(vfx->isPlaying());
  EXPECT_EQ(vfx->transform().position(), contact);

  // Holding already: no sweep, no event, no sound, the same joint.
  hand->Stick(wasSticked);
  EXPECT_TRUE(wasSticked);
  EXPECT_EQ(hand->joint(), joint);
  EXPECT_TRUE(takeHandEvents().empty());
  EXPECT_EQ(voices(), before + 1);

  // Letting go raises the event while the joint still exists, then destroys it.
  hand->UnStick();
  EXPECT_EQ(takeHandEvents(), (std::vector<std::string>{"unstick:joint"}));
  EXPECT_FALSE(hand->IsSticked());
  EXPECT_TRUE(hand->gameObject()->getComponents<engine::SpringJoint>().empty());
  hand->UnStick();
  EXPECT_TRUE(takeHandEvents().empty());
}

TEST_F(StickTest, OnlyStickableCollidersCanBeHeld) {
  load({miniHold("Rock", {-1, 5, 0.5f}, false), miniHold("Far", {-1, 5, 4.0f})});
  const size_t before = voices();
  bool wasSticked = true;
  hand->Stick(wasSticked);
  EXPECT_FALSE(wasSticked);
  EXPECT_FALSE(hand->IsSticked());
  EXPECT_TRUE(takeHandEvents().empty());
  EXPECT_EQ(voices(), before);
  EXPECT_FALSE(hand->stickVfx()->isPlaying());
}

// Which hold a sweep takes: colliders the sphere overlaps at its start are reported at the
// origin and skipped; among the others the first the query returns wins.
TEST_F(StickTest, TheOverlappedHoldIsSkippedAndTheFirstOtherHitWins) {
  struct Case {
    const char* what;
    Json holds;
    float contactZ;
  };
  const std::vector<Case> cases = {
      {"overlapped at the start, another further on",
       {miniHold("AtStart", {-1, 5, -1}), miniHold("On", {-1, 5, 1})},
       0.3f + 0.5f},
      {"two along the sweep",
       {miniHold("Near", {-1, 5, 0.5f}), miniHold("Far", {-1, 5, 1.5f})},
       0.3f},
      {"a plain collider before the hold",
       {miniHold("Rock", {-1, 5, 0.4f}, false), miniHold("On", {-1, 5, 1.2f})},
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World::instance().reset();
    engine::Content::clearCache();
    engine::Content::loadDataAsset("config.json");
    load(c.holds);
    bool wasSticked = false;
    hand->Stick(wasSticked);
    ASSERT_TRUE(wasSticked);
    EXPECT_NEAR(hand->joint()->connectedAnchor().z, c.contactZ, 1e-3f);
    EXPECT_EQ(takeHandEvents().size(), 1u);
  }
}

TEST_F(StickTest, OnlyAnOverlappedHoldLeavesTheHandFree) {
  load({miniHold("AtStart", {-1, 5, -1})});
  bool wasSticked = true;
  hand->Stick(wasSticked);
  EXPECT_FALSE(wasSticked);
  EXPECT_FALSE(hand->IsSticked());
}

// offset = |drag| x OffsetForce (30), clamped to OffsetRange [0, 17], halved for a downward drag.
TEST_F(StickTest, OffsetGrowsWithTheDragUpToTheCapAndHalvesDownward) {
  load({});
  struct Case {
    glm::vec2 drag;
    float offset;
  };
  const std::vector<Case> cases = {
      {{0, 0}, 0.0f},     {{0.1f, 0}, 3.0f}, {{0.3f, 0.4f}, 15.0f}, {{1, 0}, 17.0f},
      {{0, -0.1f}, 1.5f}, {{0, -2}, 8.5f},   {{-3, 4}, 17.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    EXPECT_NEAR(StickablePartProbe::getOffset(*hand, c.drag), c.offset, 1e-4f);
  }
}

TEST_F(StickTest, HalvingComesAfterTheClampSoADownwardDragCanFallBelowTheMinimum) {
  engine::World::instance().reset();
  auto config = std::make_shared<GameConfig>();
  config->GamePlay.Climbing.OffsetRange = FloatRange(10, 17);
  engine::World::instance().addAsset(config);
  load({});
  EXPECT_NEAR(StickablePartProbe::getOffset(*hand, {0, 0.01f}), 10.0f, 1e-4f);
  EXPECT_NEAR(StickablePartProbe::getOffset(*hand, {0, -0.01f}), 5.0f, 1e-4f);
}

// Drag pushes along the drag with offset x Force (20): one 0.02 s step of a 1 kg hand.
TEST_F(StickTest, DragPushesTheHandAlongTheDrag) {
  load({});
  engine::Rigidbody* rb = hand->Rigidbody();
  struct Case {
    glm::vec2 drag;
    glm::vec2 velocity;
  };
  const float step = 0.02f;
  const std::vector<Case> cases = {
      {{0, 0}, {0, 0}},
      {{0.3f, 0.4f}, glm::vec2(0.6f, 0.8f) * 15.0f * 20.0f * step},
      {{0, -2}, glm::vec2(0, -1) * 8.5f * 20.0f * step},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    rb->setKinematic(false);
    rb->setUseGravity(false);
    rb->setVelocity(glm::vec3(0.0f));
    hand->Drag(c.drag);
    engine::World::instance().frame(step * 1.01f);
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-3f);
    EXPECT_FLOAT_EQ(rb->velocity().z, 0.0f);
  }
}

}  // namespace
