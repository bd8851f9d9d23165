// Grabbing hands: taking a free ball, a steal between sides, the block time after a loss, and the
// hands of one figure acting together.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "tests/game/ball/ball_fixture.h"

using namespace balltest;

namespace {

class Grabbing : public BallTest {
 protected:
  // A hanging ball between a player's and an opponent's figure, both out of reach.
  void SetUp() override {
    BallTest::SetUp();
    m_IgnoredEvents = {"onLevelAdded", "onFocusOnPlayer", "onLevelLoaded"};
  }
  void make(int ballColliders = 1, float enemyBlock = 1.5f) {
    world({miniBall({0, 5, 0}, "Ball", ballColliders),
           grabbingFigure("Player", {-6, 5, 0}, 0, 1.0f),
           grabbingFigure("Enemy", {6, 5, 0}, 1, enemyBlock)});
    m_B = ball();
    frames(2);
    takeEvents();
  }
  GrabbingHand* p(int i) const { return handOf("Player", i); }
  GrabbingHand* e(int i) const { return handOf("Enemy", i); }
  // The hand goes next to the ball (within the checking radius) and the frames run.
  void reach(GrabbingHand* hand, int n = 2) {
    place(hand, m_B->transform().position() + glm::vec3(0, 0.6f, 0));
    frames(n);
  }
  bool canTake(GrabbingHand* a, GrabbingHand* c) const { return a->CanTake() && c->CanTake(); }

  Ball* m_B = nullptr;
};

TEST_F(Grabbing, AHandInReachTakesTheFreeBallAndTiesItWithTheConfiguredSpring) {
  make();
  EXPECT_TRUE(canTake(p(0), p(1)));
  reach(p(1));
  ASSERT_TRUE(p(1)->IsBallInHand());
  EXPECT_FALSE(p(0)->IsBallInHand());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onTaken(player)"});
  // The whole figure stops looking.
  EXPECT_FALSE(p(0)->CanTake());
  EXPECT_FALSE(p(1)->CanTake());
  engine::SpringJoint* joint = p(1)->joint();
  const auto& data = GameConfig::Instance()->GamePlay.Grabbing;
  EXPECT_EQ(joint->connectedBody(), m_B->Rigidbody());
  EXPECT_EQ(joint->spring(), data.Spring);
  EXPECT_EQ(joint->damper(), data.Damper);
  EXPECT_EQ(joint->maxDistance(), data.MaxDistance);
  EXPECT_EQ(joint->minDistance(), data.MinDistance);
  EXPECT_EQ(joint->anchor(), data.Anchor);
  EXPECT_EQ(joint->connectedAnchor(), data.ConnectedAnchor);
  // The ball now hangs from the hand (from its own top, so it may swing round it) wherever the
  // hand goes.
  GameManager::onLevelStarted.raise();
  const glm::vec3 from = p(1)->transform().position(), to(-3, 8, 0);
  float worst = 0.0f;
  for (int k = 1; k <= 90; ++k) {
    place(p(1), from + (to - from) * std::min(1.0f, static_cast<float>(k) / 60.0f));
    frames(1);
    worst = std::max(
        worst,
        std::abs(glm::length(m_B->transform().position() - p(1)->transform().position()) - 0.5f));
  }
  EXPECT_LT(worst, 0.12f);  // taken 0.6 above its centre, it is pulled up to its top at once
}

TEST_F(Grabbing, InitGivesEachSideItsColourAndBlockTime) {
  make(1, 1.5f);
  const auto& colors = GameConfig::Instance()->GamePlay.Grabbing.ColorData;
  EXPECT_EQ(p(0)->ballColor(), colors.PlayerColor);
  EXPECT_EQ(e(1)->ballColor(), colors.EnemyColor);
  EXPECT_EQ(p(1)->blockTime(), 1.0f);
  EXPECT_EQ(e(0)->blockTime(), 1.5f);
  reach(e(0));
  engine::Transform* owner = m_B->transform().find("OwnerVFX");
  EXPECT_EQ(owner->gameObject()->getComponent<engine::ParticleSystem>()->startColor(),
            colors.EnemyColor);
}

TEST_F(Grabbing, AStealMovesTheBallAndBlocksTheLosersHandsForTheirBlockTime) {
  make(1, 1.5f);
  reach(p(0));
  ASSERT_TRUE(p(0)->IsBallInHand());
  takeEvents();
  reach(e(1), 1);
  place(p(0), {-6, 5, 0});  // out of reach, or it would steal back the moment it may
  EXPECT_TRUE(e(1)->IsBallInHand());
  EXPECT_FALSE(p(0)->IsBallInHand());
  EXPECT_FALSE(p(0)->joint());
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"onReleasedBall(player)", "onTaken(enemy)"}));
  EXPECT_FALSE(canTake(e(0), e(1)));
  // The loser waits its own block time (1 s), then may steal back.
  seconds(0.95);
  EXPECT_FALSE(p(0)->CanTake());
  EXPECT_FALSE(p(1)->CanTake());
  frames(4);
  EXPECT_TRUE(canTake(p(0), p(1)));
  reach(p(1));
  place(e(1), {6, 5, 0});
  EXPECT_TRUE(p(1)->IsBallInHand());
  EXPECT_FALSE(e(1)->IsBallInHand());
  // And now the opponent waits its 1.5 s.
  seconds(1.4);
  EXPECT_FALSE(e(0)->CanTake());
  seconds(0.15);
  EXPECT_TRUE(canTake(e(0), e(1)));
}

TEST_F(Grabbing, ABallThatMayNotBeTakenStaysWhereItIs) {
  make();
  m_B->Score();  // not takeable for 3.5 s
  reach(p(0), 30);
  EXPECT_FALSE(p(0)->IsBallInHand());
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(Grabbing, OfTwoHandsInReachInOneFrameOnlyTheFirstTakes) {
  make();
  place(p(0), m_B->transform().position() + glm::vec3(-0.5f, 0.3f, 0));
  place(p(1), m_B->transform().position() + glm::vec3(0.5f, 0.3f, 0));
  frames(3);
  EXPECT_TRUE(p(0)->IsBallInHand());
  EXPECT_FALSE(p(1)->IsBallInHand());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onTaken(player)"});
}

TEST_F(Grabbing, AScoreReleasesTheHolderAndItsFigureMayTakeAgainAfterTheBlockTime) {
  make();
  reach(p(0));
  takeEvents();
  m_B->Score();
  EXPECT_FALSE(p(0)->IsBallInHand());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onReleasedBall(player)"});
  seconds(1.05);
  EXPECT_TRUE(canTake(p(0), p(1)));
  EXPECT_FALSE(p(0)->IsBallInHand());  // the ball refuses for 3.5 s
}

TEST_F(Grabbing, ABallReachedThroughTwoOfItsCollidersIsTakenOnce) {
  make(2);
  ASSERT_EQ(engine::Physics::overlapSphere(m_B->transform().position(), 0.1f).size(), 2u);
  reach(p(0));
  EXPECT_TRUE(p(0)->IsBallInHand());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onTaken(player)"});
  EXPECT_EQ(p(0)->gameObject()->getComponents<engine::SpringJoint>().size(), 1u);
}

TEST_F(Grabbing, AHandThatIsGoneIsNeitherReleasedNorUnblocked) {
  make();
  reach(p(0));
  takeEvents();
  // The holder's figure goes away with the ball in its hand; a steal must not call into it.
  engine::destroy(figure("Player")->gameObject());
  frames(1);
  reach(e(0));
  EXPECT_TRUE(e(0)->IsBallInHand());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onTaken(enemy)"});
  // A pending unblock of a destroyed hand does nothing (under ASan a call would be caught).
  m_B->Score();
  GrabbingHand* lost = e(1);
  engine::destroy(lost->gameObject());
  seconds(2);
  EXPECT_TRUE(e(0)->CanTake());
}

TEST_F(Grabbing, AHandKeepsTheBallWhileItsFigureFalls) {
  make();
  reach(p(0));
  GameManager::onLevelStarted.raise();
  // The figure lets go of everything: its hands move freely, the ball stays tied.
  for (int k = 0; k < 30; ++k) {
    place(p(0), p(0)->transform().position() + glm::vec3(0, -0.2f, 0));
    frames(1);
  }
  EXPECT_TRUE(p(0)->IsBallInHand());
  EXPECT_LT(glm::length(m_B->transform().position() -
                        (p(0)->transform().position() - glm::vec3(0, 0.5f, 0))),
            0.3f);
}

}  // namespace
