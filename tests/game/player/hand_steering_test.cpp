#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/player/stickable_handler.h"
#include "tests/game/player/climbing_fixture.h"

using namespace game;

using namespace climbtest;

namespace {

// The steering base with its steps opened up.
class TestHandler : public StickableHandler {
 public:
  using StickableHandler::getClampedPosition;
  void wire() { setRefs(); }
  void steer(StickablePart* hand, glm::vec3 desired) {
    m_StickablePart = hand;
    m_DesiredPosition = desired;
  }
};

class SteeringTest : public ClimbingTest {
 protected:
  // A figure at (0, 2, 0) with its spine bone at (0, 2.5, 0) and its hands on two holds, and,
  // for the player's input, an opponent's figure at (4, 2, 0) without steering.
  void load(const char* handler) {
    testLevel("steer",
              miniLevel("Steer", {miniFigure("Figure", {0, 2, 0}, true, handler),
                                  miniHold("HoldL", {-1, 2, 0}), miniHold("HoldR", {1, 2, 0}),
                                  miniFigure("Enemy", {4, 2, 0}, false)}));
    services({"test/steer.json"});
    ASSERT_TRUE(loadLevel(1));
    m_Body = player();
    m_Left = hand(0);
    m_Right = hand(1);
  }

  MainBodyPart* m_Body = nullptr;
  StickablePart* m_Left = nullptr;
  StickablePart* m_Right = nullptr;
};

class HandlerTest : public SteeringTest {
 protected:
  void SetUp() override {
    SteeringTest::SetUp();
    load("");
    m_Handler = m_Body->gameObject()->addComponent<TestHandler>();
    m_Handler->wire();
    CameraManager::onFocusOnPlayer.clear();
  }
  TestHandler* m_Handler = nullptr;
};

// HandMovingRadius is 3 around the spine at (0, 2.5, 0).
TEST_F(HandlerTest, TheDesiredPointIsClampedToTheReachAroundTheSpine) {
  const glm::vec3 spine(0, 2.5f, 0);
  ASSERT_EQ(m_Body->Spine()->position(), spine);
  struct Case {
    glm::vec3 desired, clamped;
  };
  const std::vector<Case> cases = {
      {spine + glm::vec3(1, -2, 0), spine + glm::vec3(1, -2, 0)},
      {spine + glm::vec3(0, 3, 0), spine + glm::vec3(0, 3, 0)},
      {spine + glm::vec3(0, 5, 0), spine + glm::vec3(0, 3, 0)},
      {spine + glm::vec3(-6, 8, 0), spine + glm::vec3(-1.8f, 2.4f, 0)},
      {spine + glm::vec3(0, 0, 4), spine + glm::vec3(0, 0, 3)},
      {spine, spine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "desired " << c.desired.x << ", " << c.desired.y << ", " << c.desired.z);
    m_Handler->steer(m_Left, c.desired);
    const glm::vec3 got = m_Handler->getClampedPosition();
    EXPECT_NEAR(got.x, c.clamped.x, 1e-4f);
    EXPECT_NEAR(got.y, c.clamped.y, 1e-4f);
    EXPECT_NEAR(got.z, c.clamped.z, 1e-4f);
  }
}

// The pull is HandForce (500) times the distance, half as strong toward a point below the hand,
// and only while another hand holds: one 0.02 s step of a 1 kg hand without gravity.
TEST_F(HandlerTest, ThePullIsProportionalHalvedDownwardAndNeedsAHoldingHand) {
  bool wasSticked = false;
  m_Right->Stick(wasSticked);
  ASSERT_TRUE(wasSticked);
  engine::Rigidbody* rb = m_Left->Rigidbody();
  struct Case {
    const char* what;
    glm::vec3 offset;
    bool otherHolds;
    glm::vec3 velocity;
  };
  const float step = 0.02f;
  const std::vector<Case> cases = {
      {"up", {0, 1, 0}, true, glm::vec3(0, 1, 0) * 500.0f * step},
      {"down", {0, -1, 0}, true, glm::vec3(0, -0.5f, 0) * 500.0f * step},
      {"sideways and down", {1, -1, 0}, true, glm::vec3(0.5f, -0.5f, 0) * 500.0f * step},
      {"sideways", {-1, 0, 0}, true, glm::vec3(-1, 0, 0) * 500.0f * step},
      {"no hand holds", {0, 1, 0}, false, glm::vec3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.otherHolds) m_Right->UnStick();
    rb->setKinematic(false);
    rb->setUseGravity(false);
    rb->setPosition(glm::vec3(-1, 2, 0));
    rb->setVelocity(glm::vec3(0.0f));
    m_Handler->steer(m_Left, m_Left->transform().position() + c.offset);
    engine::World::instance().frame(step * 1.01f);
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, c.velocity.z, 1e-3f);
  }
}

// After a critical hit the body's list of holding hands keeps what it held at the hit, but the
// figure holds nothing: a free hand gets no pull (it would carry the figure through the air).
TEST_F(HandlerTest, AFigureThatFellHoldsNothingAndGetsNoPull) {
  bool wasSticked = false;
  m_Right->Stick(wasSticked);
  ASSERT_TRUE(wasSticked);
  m_Body->OnHitObstacle(true);
  ASSERT_FALSE(m_Body->IsAllHandsReleased());  // the list as it was at the hit
  ASSERT_FALSE(m_Right->IsSticked());
  engine::Rigidbody* rb = m_Left->Rigidbody();
  rb->setKinematic(false);
  rb->setUseGravity(false);
  rb->setPosition(glm::vec3(-1, 2, 0));
  rb->setVelocity(glm::vec3(0.0f));
  m_Handler->steer(m_Left, m_Left->transform().position() + glm::vec3(0, 1, 0));
  engine::World::instance().frame(0.02f * 1.01f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-3f);
  // Once a hand holds again the pull is back.
  m_Right->Stick(wasSticked);
  ASSERT_TRUE(wasSticked);
  engine::World::instance().frame(0.02f * 1.01f);
  EXPECT_NEAR(rb->velocity().y, 500.0f * 0.02f, 0.2f);
}

class PlayerInputTest : public SteeringTest {
 protected:
  void SetUp() override {
    SteeringTest::SetUp();
    load("PlayerInputHandler");
    m_Steering = m_Body->gameObject()->getComponent<PlayerInputHandler>();
    m_Jumps = 0;
    m_JumpedToken = PlayerInputHandler::onJumped.add([this] { ++m_Jumps; });
  }
  void TearDown() override {
    PlayerInputHandler::onJumped.remove(m_JumpedToken);
    SteeringTest::TearDown();
  }
  // The camera focuses on the player and the figure jumps in place: no physics step runs while
  // the game's time stands, and the hand-over, the focus and the jump run on frames and real
  // time. Then the root is held still, so the spine stays put.
  void focusAndJump() {
    engine::Time::setTimeScale(0);
    seconds(1.7);
    engine::Time::setTimeScale(1);
    m_Body->UseGravity(false);
    ASSERT_TRUE(m_Left->IsSticked() && m_Right->IsSticked());
  }
  void pressOn(const engine::Transform& t) { pointerDown(screenOf(t.position())); }

  PlayerInputHandler* m_Steering = nullptr;
  int m_Jumps = 0;
  engine::Event<>::Token m_JumpedToken = 0;
};

TEST_F(PlayerInputTest, InputGoesLiveWhenTheJumpHasEnded) {
  bool wasSticked = false;
  m_Left->Stick(wasSticked);
  pressOn(m_Left->transform());
  EXPECT_EQ(m_Steering->activeHand(), nullptr);
  EXPECT_TRUE(m_Left->IsSticked());
  pointerUp();
  EXPECT_EQ(m_Jumps, 0);
  focusAndJump();
  EXPECT_EQ(m_Jumps, 1);
  EXPECT_EQ(takeEvents(),
            (std::vector<std::string>{"onLevelAdded(Steer)", "onFocusOnPlayer", "onJumped"}));
}

TEST_F(PlayerInputTest, PressLetsGoDragMovesTheDesiredPointReleaseSticks) {
  focusAndJump();
  const glm::vec3 start = m_Left->transform().position();
  pressOn(m_Left->transform());
  EXPECT_EQ(m_Steering->activeHand(), m_Left);
  EXPECT_FALSE(m_Left->IsSticked());
  EXPECT_EQ(m_Steering->startPosition(), start);
  EXPECT_EQ(m_Steering->DesiredPosition(), start);
  // 64 and 128 pixels at 160 dpi: 0.4 and 0.8 inches, times DragMultiplier 2.5.
  pointerMove(m_Pointer + glm::vec2(64, 128));
  frames(2);
  const glm::vec3 desired = m_Steering->DesiredPosition();
  EXPECT_NEAR(desired.x, start.x + 1.0f, 1e-3f);
  EXPECT_NEAR(desired.y, start.y + 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(desired.z, start.z);
  // Pulled toward it while the other hand holds.
  EXPECT_GT(m_Left->transform().position().y, start.y + 0.1f);
  EXPECT_TRUE(m_Right->IsSticked());
  // Released over empty space: the hand stays free, the figure hangs from the other.
  pointerUp();
  EXPECT_EQ(m_Steering->activeHand(), nullptr);
  EXPECT_FALSE(m_Left->IsSticked());
  EXPECT_TRUE(m_Right->IsSticked());

  // A press and a release without motion: the hand lets go and sticks again where it is.
  const size_t rightJoints = m_Right->gameObject()->getComponents<engine::SpringJoint>().size();
  pressOn(m_Right->transform());
  EXPECT_FALSE(m_Right->IsSticked());
  pointerUp();
  EXPECT_TRUE(m_Right->IsSticked());
  EXPECT_EQ(m_Right->gameObject()->getComponents<engine::SpringJoint>().size(), rightJoints);
}

TEST_F(PlayerInputTest, APressThatMissesThePlayersHandsSelectsNothing) {
  focusAndJump();
  const glm::vec3 leftAt = m_Left->transform().position();
  engine::SpringJoint* leftJoint = m_Left->joint();
  engine::SpringJoint* rightJoint = m_Right->joint();
  const std::vector<glm::vec2> misses = {
      screenOf(m_Body->transform().position()),  // the figure's root, not a hand
      screenOf(leftAt + glm::vec3(0, 1.5f, 0)),  // empty space
      screenOf(
          level()->transform().find("Enemy")->find("Hand.L")->position()),  // the opponent's hand
  };
  for (glm::vec2 p : misses) {
    pointerDown(p);
    EXPECT_EQ(m_Steering->activeHand(), nullptr);
    pointerMove(p + glm::vec2(0, 200));
    frames(3);
    pointerUp();
    EXPECT_EQ(m_Left->joint(), leftJoint);
    EXPECT_EQ(m_Right->joint(), rightJoint);
  }
}

TEST_F(PlayerInputTest, WithBothHandsFreeADragPushesTheHandInsteadOfPulling) {
  focusAndJump();
  m_Right->UnStick();
  engine::Rigidbody* rb = m_Left->Rigidbody();
  rb->setUseGravity(false);
  pressOn(m_Left->transform());
  ASSERT_EQ(m_Steering->activeHand(), m_Left);
  ASSERT_TRUE(m_Body->IsAllHandsReleased());
  rb->setVelocity(glm::vec3(0.0f));
  // A drag to the left and down: the push follows the drag, and nothing pulls the hand back up
  // toward the desired point above it.
  pointerMove(m_Pointer + glm::vec2(-32, -16));
  frames(2);
  EXPECT_LT(rb->velocity().x, -1.0f);
  EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST_F(PlayerInputTest, AfterAFallADragPushesTheHand) {
  focusAndJump();
  m_Body->OnHitObstacle(true);  // both hands let go; the body's list stays as it was
  ASSERT_FALSE(m_Body->IsAllHandsReleased());
  engine::Rigidbody* rb = m_Left->Rigidbody();
  rb->setUseGravity(false);
  pressOn(m_Left->transform());
  ASSERT_EQ(m_Steering->activeHand(), m_Left);
  rb->setVelocity(glm::vec3(0.0f));
  pointerMove(m_Pointer + glm::vec2(-32, -16));
  frames(2);
  // The drag's push, as with both hands let go by hand (the pull toward the desired point would
  // give -2.5, -1.25).
  EXPECT_NEAR(rb->velocity().x, -3.0f, 0.05f);
  EXPECT_NEAR(rb->velocity().y, -1.5f, 0.05f);
}

TEST_F(PlayerInputTest, AfterTheGameIsFinishedInputDoesNothing) {
  focusAndJump();
  pressOn(m_Left->transform());
  ASSERT_EQ(m_Steering->activeHand(), m_Left);
  Level::onGameFinished.raise();
  EXPECT_EQ(m_Steering->activeHand(), nullptr);
  pointerUp();
  EXPECT_FALSE(m_Left->IsSticked());  // the dragged hand stays free
  pressOn(m_Right->transform());
  EXPECT_EQ(m_Steering->activeHand(), nullptr);
  EXPECT_TRUE(m_Right->IsSticked());
}

}  // namespace
