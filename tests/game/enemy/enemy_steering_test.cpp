#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/rigidbody.h"
#include "game/core/level.h"
#include "tests/game/enemy/enemy_fixture.h"

using namespace game;

using namespace enemytest;

namespace {

class EnemySteeringTest : public EnemyTest {
 protected:
  // Right hand holds, left hand free and dynamic without gravity at (-1, 5, 0), at rest.
  engine::Rigidbody* freeLeftHand() {
    stick(hand(1));
    engine::Rigidbody* rb = hand(0)->Rigidbody();
    rb->setKinematic(false);
    rb->setUseGravity(false);
    rb->setPosition(glm::vec3(-1, 5, 0));
    rb->setVelocity(glm::vec3(0.0f));
    return rb;
  }
  void step() { engine::World::instance().frame(0.02f * 1.01f); }
};

TEST_F(EnemySteeringTest, AStuckActiveHandGetsNoPullUntilItLetsGo) {
  arena();
  engine::Rigidbody* rb = freeLeftHand();
  stick(hand(0));
  // What the hold's spring alone does to the hand in one step.
  step();
  const glm::vec3 springOnly = rb->velocity();
  rb->setPosition(glm::vec3(-1, 5, 0));
  rb->setVelocity(glm::vec3(0.0f));
  m_Steering->setStickablePart(hand(0));
  m_Steering->setDesiredPosition(glm::vec3(-1, 7, 0));  // two units above the hand
  const glm::vec3 clampedBefore = m_Steering->ClampedPosition();
  step();
  // The spring carries a little state from step to step; a pull would add 20 units a second.
  EXPECT_NEAR(glm::length(rb->velocity() - springOnly), 0.0f, 0.1f);
  // The clamped target is only refreshed while the hand is free.
  EXPECT_EQ(m_Steering->ClampedPosition(), clampedBefore);

  hand(0)->UnStick();
  rb->setPosition(glm::vec3(-1, 5, 0));
  rb->setVelocity(glm::vec3(0.0f));
  step();
  // HandForce 500 times the two units, one 0.02 s step of a 1 kg hand.
  EXPECT_NEAR(rb->velocity().y, 2.0f * 500.0f * 0.02f, 1e-2f)
      << rb->velocity().x << " " << rb->velocity().z;
  EXPECT_NEAR(m_Steering->ClampedPosition().y, 7.0f, 1e-4f);
}

// Holding nothing, the figure gets no steering force at all: not a pull toward its target, and
// not after a critical hit either (the body's list still names the hand that held).
TEST_F(EnemySteeringTest, AFigureThatHoldsNothingGetsNoPull) {
  arena();
  engine::Rigidbody* rb = freeLeftHand();
  hand(1)->UnStick();
  ASSERT_TRUE(m_Body->IsAllHandsReleased());
  m_Steering->setStickablePart(hand(0));
  m_Steering->setDesiredPosition(glm::vec3(-3, 5, 0));  // two units beside the hand
  step();
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-3f);
  stick(hand(1));
  m_Body->OnHitObstacle(true);
  ASSERT_FALSE(m_Body->IsAllHandsReleased());
  ASSERT_FALSE(hand(1)->IsSticked());
  rb->setPosition(glm::vec3(-1, 5, 0));
  rb->setVelocity(glm::vec3(0.0f));
  m_Steering->setStickablePart(hand(0));
  step();
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-3f);
}

TEST_F(EnemySteeringTest, TheClampedTargetIsRecordedWithinTheReach) {
  arena();
  m_Steering->setDesiredPosition(glm::vec3(0, 5.5f + 6.0f, 0));
  const glm::vec3 got = EnemyMovingHandlerProbe::clamp(m_Steering);
  EXPECT_NEAR(got.y, 5.5f + 3.0f, 1e-4f);
  EXPECT_EQ(m_Steering->ClampedPosition(), got);
}

TEST_F(EnemySteeringTest, AfterTheGameFinishesNoHandIsPulledEvenOneChosenInTheSameFrame) {
  arena();
  engine::Rigidbody* rb = freeLeftHand();
  m_Steering->setStickablePart(hand(0));
  m_Steering->setDesiredPosition(glm::vec3(-1, 7, 0));
  level()->GameFinished(ePlayerType::Player);
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
  m_Steering->setStickablePart(hand(0));
  step();
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-4f);
}

TEST_F(EnemySteeringTest, AWanderPointLiesOnTheReachCircleAtTheSameDepth) {
  arena();
  DesiredPositionChanger* changer = m_Steering->DesiredPositionChanger();
  ASSERT_TRUE(changer);
  const glm::vec3 centre(2.5f, -1.0f, 0.75f);
  std::set<int> octants;
  for (int i = 0; i < 64; ++i) {
    const glm::vec3 p = changer->GetPosition(centre);
    EXPECT_FLOAT_EQ(p.z, centre.z);
    EXPECT_NEAR(glm::length(p - centre), 3.0f, 1e-5f);
    EXPECT_EQ(changer->lastPosition(), p);
    octants.insert(static_cast<int>(
        std::floor((std::atan2(p.y - centre.y, p.x - centre.x) + 3.1416f) / 0.7854f)));
  }
  // The angle covers the whole circle.
  EXPECT_GE(octants.size(), 7u);
}

TEST_F(EnemySteeringTest, TheCountdownAsksForAChangeOnlyWhenItHasRunOut) {
  arena();
  DesiredPositionChanger* changer = m_Steering->DesiredPositionChanger();
  frames(1);
  EXPECT_TRUE(changer->isNeedToChangePosition(0.05f));
  EXPECT_FLOAT_EQ(changer->timer(), 0.05f);
  EXPECT_FALSE(changer->isNeedToChangePosition(0.05f));
  EXPECT_FALSE(changer->isNeedToChangePosition(0.05f));
  EXPECT_FALSE(changer->isNeedToChangePosition(0.05f));
  EXPECT_TRUE(changer->isNeedToChangePosition(0.05f));
  changer->ResetPosition();
  EXPECT_TRUE(changer->isNeedToChangePosition(1.0f));
}

TEST_F(EnemySteeringTest, DefencePointsAreTheAnchorsOfRandomDefenceHolds) {
  arena();
  std::set<engine::Transform*> seen;
  for (int i = 0; i < 40; ++i) seen.insert(m_HelperOf->getRandomDefencePoint());
  EXPECT_EQ(seen, (std::set<engine::Transform*>{anchorOf("Defence_0"), anchorOf("Defence_1")}));
  EXPECT_EQ(anchorOf("Defence_0")->gameObject()->name(), "Anchor");
}

TEST_F(EnemySteeringTest, ASingleDefenceHoldAlwaysGivesItsAnchor) {
  ArenaOptions o;
  o.defence = {"Defence_1"};
  arena(o);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(m_HelperOf->getRandomDefencePoint(), anchorOf("Defence_1"));
}

TEST_F(EnemySteeringTest, AnEmptyDefenceListGivesNoPointAndWarnsOnce) {
  ArenaOptions o;
  o.defence = {};
  arena(o);
  EXPECT_EQ(m_HelperOf->getRandomDefencePoint(), nullptr);
  EXPECT_EQ(m_HelperOf->getRandomDefencePoint(), nullptr);
  int warnings = 0;
  for (const auto& t : logTexts(engine::LogLevel::Warning))
    if (t.find("no defence holds") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(EnemySteeringTest, TheHelperFindsItsThreePointsByName) {
  arena();
  EXPECT_EQ(m_HelperOf->HandsPoint(), point("EnemyHelper")->find("HandsPoint"));
  EXPECT_EQ(m_HelperOf->ThrowPoint()->position(), glm::vec3(3, 10, 0));
  EXPECT_EQ(m_HelperOf->DunkPoint()->position(), glm::vec3(4, 11, 0));
}

}  // namespace
