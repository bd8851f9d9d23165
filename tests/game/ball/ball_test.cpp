// The ball: waking at the level start, changing hands, and its return after a score.
#include "tests/game/ball/ball_fixture.h"

using namespace balltest;

namespace {

class BallReturn : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    m_IgnoredEvents = {"onLevelAdded", "onFocusOnPlayer", "onLevelLoaded"};
    world({miniBall({2, 5, 0})});
    GameManager::onLevelStarted.raise();
    frames(2);
    m_B = ball();
    ASSERT_TRUE(m_B);
    start = m_B->startPosition();
  }

  struct Look {
    bool visible, dynamic, canTake;
    bool operator==(const Look&) const = default;
  };
  Look look() const { return {m_B->isVisible(), !m_B->Rigidbody()->isKinematic(), m_B->CanTake()}; }
  bool atStart() const { return glm::length(m_B->transform().position() - start) < 1e-3f; }

  Ball* m_B = nullptr;
  glm::vec3 start{0.0f};
};

TEST_F(BallReturn, TheReturnAfterAScoreFollowsItsTimeline) {
  frames(30);  // it has fallen a little by now
  ASSERT_FALSE(atStart());
  engine::ParticleSystem* poof = m_B->transform()
                                     .parent()
                                     ->find("PoofVFX")
                                     ->gameObject()
                                     ->getComponent<engine::ParticleSystem>();
  m_B->Score();
  EXPECT_EQ(look(), (Look{true, true, false}));
  // Just before and just after each step (frames of 1/60 s).
  frames(58);
  EXPECT_EQ(look(), (Look{true, true, false}));
  EXPECT_FALSE(poof->isPlaying());
  frames(3);  // 1.02 s
  EXPECT_EQ(look(), (Look{false, false, false}));
  EXPECT_TRUE(poof->isPlaying());
  const glm::vec3 hiddenAt = m_B->transform().position();
  frames(56);  // 1.95 s: frozen where it disappeared
  EXPECT_EQ(look(), (Look{false, false, false}));
  EXPECT_LT(glm::length(m_B->transform().position() - hiddenAt), 1e-4f);
  frames(4);  // 2.02 s
  EXPECT_EQ(look(), (Look{true, true, false}));
  EXPECT_LT(glm::length(m_B->transform().position() - start), 0.05f);
  frames(86);  // 3.45 s
  EXPECT_FALSE(m_B->CanTake());
  frames(5);  // 3.53 s
  EXPECT_EQ(look(), (Look{true, true, true}));
}

TEST_F(BallReturn, TheWinningBallStaysVisibleWhereItScoredAndIsNeverTakenAgain) {
  frames(20);
  m_B->Rigidbody()->setVelocity({1.5f, -3.0f, 0.0f});  // on its way through the hoop
  const glm::vec3 at = m_B->transform().position();
  level()->GameFinished(ePlayerType::Player);  // the score event finished the game first
  m_B->Score();
  frames(5 * 60);
  // Held where it scored: it does not drop out of the basket while the win plays.
  EXPECT_EQ(look(), (Look{true, false, false}));
  EXPECT_LT(glm::length(m_B->transform().position() - at), 1e-3f);
  EXPECT_FALSE(atStart());
}

TEST_F(BallReturn, TheBallComesBackAtRest) {
  // However fast it was when it scored, the returned ball starts from rest at its start.
  for (const glm::vec3 v : {glm::vec3(6.0f, -4.0f, 0.0f), glm::vec3(-3.0f, 9.0f, 0.0f)}) {
    m_B->Rigidbody()->setVelocity(v);
    m_B->Rigidbody()->setAngularVelocity({0.0f, 0.0f, 20.0f});
    frames(2);
    m_B->Score();
    seconds(2.05);  // just after the return
    ASSERT_TRUE(m_B->isVisible());
    const glm::vec3 back = m_B->Rigidbody()->velocity();
    EXPECT_LT(std::abs(back.x), 1e-3f) << "scored at " << v.x << "," << v.y;
    EXPECT_LT(glm::length(back), 1.0f)
        << "scored at " << v.x << "," << v.y;  // only what gravity gave since
    EXPECT_LT(glm::length(m_B->Rigidbody()->angularVelocity()), 1e-3f);
    EXPECT_LT(std::abs(m_B->transform().position().x - start.x), 1e-3f);
    seconds(1.6);  // ready again for the next round
  }
}

TEST_F(BallReturn, AGameFinishedWhileTheBallIsHiddenLeavesItHiddenAndFrozen) {
  m_B->Score();
  seconds(1.2);
  ASSERT_FALSE(m_B->isVisible());
  const glm::vec3 at = m_B->transform().position();
  level()->GameFinished(ePlayerType::Enemy);
  seconds(4);
  EXPECT_EQ(look(), (Look{false, false, false}));
  EXPECT_LT(glm::length(m_B->transform().position() - at), 1e-4f);
}

TEST_F(BallReturn, DeactivatingTheBallCancelsThePendingStepForGood) {
  m_B->Score();
  seconds(0.5);
  m_B->gameObject()->setActive(false);
  seconds(1);
  m_B->gameObject()->setActive(true);  // activation makes it takeable again, nothing resumes
  seconds(4);
  EXPECT_TRUE(m_B->isVisible());
  EXPECT_FALSE(atStart());
}

TEST_F(BallReturn, AScoreDuringTheReturnRestartsItInsteadOfRunningTwoSequences) {
  m_B->Score();
  seconds(0.5);
  m_B->Score();
  seconds(0.7);  // 1.2 s after the first score: the first sequence would have hidden it
  EXPECT_TRUE(m_B->isVisible());
  seconds(0.4);  // 1.1 s after the second
  EXPECT_FALSE(m_B->isVisible());
  seconds(1.0);  // 2.1 s after the second
  EXPECT_TRUE(m_B->isVisible());
  EXPECT_FALSE(m_B->CanTake());
  seconds(1.0);  // 3.1 s after the second: the first would have made it takeable at 3.5 s
  EXPECT_FALSE(m_B->CanTake());
  seconds(0.5);
  EXPECT_TRUE(m_B->CanTake());
}

TEST_F(BallReturn, ABallDestroyedDuringItsReturnRunsNoMoreSteps) {
  m_B->Score();
  seconds(1.5);
  engine::destroy(m_B->gameObject());
  seconds(3);  // under ASan a step on the freed ball would be caught here
  EXPECT_FALSE(level()->Ball());
}

class BallHands : public BallTest {};

TEST_F(BallHands, TheBallIsTakeableFromActivationAndWakesAtTheLevelStart) {
  world({miniBall({0, 5, 0})});
  Ball* b = ball();
  EXPECT_TRUE(b->CanTake());
  EXPECT_TRUE(b->Rigidbody()->isKinematic());
  frames(30);
  EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-4f);
  GameManager::onLevelStarted.raise();
  frames(30);
  EXPECT_FALSE(b->Rigidbody()->isKinematic());
  EXPECT_LT(b->transform().position().y, 4.5f);
}

TEST_F(BallHands, ATakeShowsTheNewOwnerAndReleasesTheOldHolder) {
  world({miniBall({0, 5, 0})});
  Ball* b = ball();
  engine::Transform* parent = b->transform().parent();
  auto vfx = [&](const char* name) {
    engine::Transform* t = parent->find(name);
    if (!t) t = b->transform().find(name);
    return t->gameObject()->getComponent<engine::ParticleSystem>();
  };
  // The puffs stay in the level; the owner effect rides on the ball.
  EXPECT_EQ(vfx("TakeVFX")->transform().parent(), parent);
  EXPECT_EQ(vfx("OwnerVFX")->transform().parent(), &b->transform());
  int released = 0;
  const auto token = b->onReleased.add([&] { ++released; });
  const glm::vec4 blue(0.2f, 0.5f, 1.0f, 1.0f), red(1.0f, 0.3f, 0.2f, 1.0f);
  b->RemoveFromHand(blue);
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(vfx("TakeVFX")->isPlaying());
  EXPECT_LT(glm::length(vfx("TakeVFX")->transform().position() - b->transform().position()), 1e-4f);
  EXPECT_TRUE(vfx("OwnerVFX")->isPlaying());
  EXPECT_EQ(vfx("OwnerVFX")->startColor(), blue);
  b->RemoveFromHand(red);  // a steal: the colour changes, the effect keeps playing
  EXPECT_EQ(released, 2);
  EXPECT_EQ(vfx("OwnerVFX")->startColor(), red);
  EXPECT_TRUE(vfx("OwnerVFX")->isPlaying());
  b->RemoveFromHand(std::nullopt);  // nobody holds it
  EXPECT_EQ(released, 3);
  EXPECT_FALSE(vfx("OwnerVFX")->isPlaying());
  b->onReleased.remove(token);
}

TEST_F(BallHands, TheTutorialBallHangsUntilTakenAndAnnouncesEveryTakeAndItsScore) {
  world({miniBall({0, 5, 0}, "TutorialBall")});
  auto* b = dynamic_cast<TutorialBall*>(ball());
  ASSERT_TRUE(b);
  int taken = 0;
  const auto token = TutorialBall::onTaken.add([&] { ++taken; });
  GameManager::onLevelStarted.raise();
  frames(30);
  EXPECT_TRUE(b->Rigidbody()->isKinematic());
  EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-4f);
  b->RemoveFromHand(glm::vec4(1.0f));
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(b->Rigidbody()->isKinematic());
  b->Score();
  EXPECT_EQ(taken, 2);
  EXPECT_FALSE(b->CanTake());
  TutorialBall::onTaken.remove(token);
}

}  // namespace
