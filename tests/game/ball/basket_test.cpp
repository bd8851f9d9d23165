// Baskets: a ball that falls into the trigger scores once for the basket's side, the net closes
// for a second, and a basket that goes away or is switched off and on again behaves.
#include "tests/game/ball/ball_fixture.h"

using namespace balltest;

namespace {

class Baskets : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    m_IgnoredEvents = {"onLevelAdded", "onFocusOnPlayer", "onLevelLoaded"};
    m_Scores = Basket::onScored.add([this](ePlayerType side) { m_Sides.push_back(side); });
  }
  void TearDown() override {
    Basket::onScored.remove(m_Scores);
    BallTest::TearDown();
  }
  // A ball two units above a basket of `side`, dropped when the level starts.
  void make(int side = 0) {
    world({miniBall({3, 7, 0}), miniBasket("Basket", {3, 5, 0}, side), goal(0, 0)});
    m_B = ball();
    m_Basket = find("Basket")->getComponent<Basket>();
    frames(2);
    takeEvents();
  }
  void drop() {
    GameManager::onLevelStarted.raise();
    seconds(1.0);
  }

  Ball* m_B = nullptr;
  Basket* m_Basket = nullptr;
  std::vector<ePlayerType> m_Sides;
  engine::Event<ePlayerType>::Token m_Scores = 0;
};

class BasketSides : public Baskets, public testing::WithParamInterface<int> {};

TEST_P(BasketSides, ABallFallingIntoTheTriggerScoresOnceForTheBasketsSide) {
  const int side = GetParam();
  make(side);
  drop();
  EXPECT_EQ(m_Sides, std::vector<ePlayerType>{static_cast<ePlayerType>(side)});
  EXPECT_EQ(takeEvents(),
            std::vector<std::string>{side == 0 ? "onScored(player)" : "onScored(enemy)"});
  EXPECT_FALSE(m_B->CanTake());
  EXPECT_TRUE(find("Basket")
                  ->transform()
                  .find("DropVFX")
                  ->gameObject()
                  ->getComponent<engine::ParticleSystem>()
                  ->isPlaying());
  // The net is closed, so the ball has dropped through the hoop.
  EXPECT_LT(m_B->transform().position().y, 4.5f);
}

INSTANTIATE_TEST_SUITE_P(Sides, BasketSides, testing::Values(0, 1));

TEST_F(Baskets, TheNetClosesForASecondAndTheBasketCountsNothingMeanwhile) {
  make();
  drop();
  ASSERT_EQ(m_Sides.size(), 1u);
  engine::GameObject* net = m_Basket->net();
  ASSERT_FALSE(net->activeSelf());
  // A takeable ball entering while the net is closed is not counted.
  m_B->transform().setPosition({3, 6.5f, 0});
  m_B->Rigidbody()->setVelocity({0, 0, 0});
  seconds(0.05);
  EXPECT_EQ(m_Sides.size(), 1u);
  seconds(0.2);
  EXPECT_FALSE(net->activeSelf());
  seconds(0.8);
  EXPECT_TRUE(net->activeSelf());
}

TEST_F(Baskets, ABallThatMayNotBeTakenIsNotCounted) {
  make();
  m_B->Score();  // within its 3.5 s return
  drop();
  EXPECT_TRUE(m_Sides.empty());
  EXPECT_TRUE(m_Basket->net()->activeSelf());
}

TEST_F(Baskets, ABasketGoneWhileItsNetIsClosedLeavesNothingBehind) {
  make();
  drop();
  ASSERT_EQ(m_Sides.size(), 1u);
  engine::Ref<engine::GameObject> net(m_Basket->net());
  engine::destroy(m_Basket->gameObject());
  seconds(1.5);  // the re-opening would touch a freed net (ASan) or revive a dead one
  EXPECT_FALSE(net.get());
}

TEST_F(Baskets, ABasketSwitchedOffAndOnAgainHasItsNet) {
  make();
  drop();
  ASSERT_FALSE(m_Basket->net()->activeSelf());
  m_Basket->gameObject()->setActive(false);
  seconds(1.5);
  m_Basket->gameObject()->setActive(true);
  EXPECT_TRUE(m_Basket->net()->activeInHierarchy());
  // And it counts again once the ball may score again.
  seconds(2.5);
  ASSERT_TRUE(m_B->CanTake());
  m_B->transform().setPosition({3, 6.5f, 0});
  m_B->Rigidbody()->setVelocity({0, 0, 0});
  seconds(1);
  EXPECT_EQ(m_Sides.size(), 2u);
}

TEST_F(Baskets, ABasketWithoutItsNetIsLoggedAndTheLevelStillPlays) {
  // The broken basket sits beside a sound one: the load goes on, the broken one counts nothing.
  world({miniBall({3, 7, 0}), miniBasket("Broken", {3, 5, 0}, 0, false),
         miniBasket("Sound", {-3, 5, 0}, 1), goal(0, 0)});
  bool logged = false;
  for (const auto& line : m_Logs)
    logged |=
        line.level == engine::LogLevel::Error &&
        line.text.find("Basket on \"Broken\": no child named \"Collider\"") != std::string::npos;
  EXPECT_TRUE(logged);
  Basket* broken = find("Broken")->getComponent<Basket>();
  EXPECT_EQ(broken->net(), nullptr);
  m_B = ball();
  frames(2);
  drop();
  EXPECT_TRUE(m_Sides.empty());
  // The sound basket still scores.
  m_B->transform().setPosition({-3, 7, 0});
  m_B->Rigidbody()->setVelocity({0, 0, 0});
  seconds(1.0);
  EXPECT_EQ(m_Sides, std::vector<ePlayerType>{ePlayerType::Enemy});
}

}  // namespace

namespace {

// The game's own basket template: a ball carried in a hand over the hoop and lowered into it
// scores, whichever way round the basket hangs.
class CarriedDunk : public Baskets, public testing::WithParamInterface<int> {};

TEST_P(CarriedDunk, ABallLoweredIntoTheHoopFromAHandScores) {
  Json basketJson = {
      {"template", "figures/basket_player.json"}, {"name", "Basket"}, {"position", {0, 6, 0}}};
  if (GetParam() == 180) basketJson["rotation"] = {0, 180, 0};
  world({miniBall({-3, 9, 0}), grabbingFigure("Player", {-6, 9, 0}, 0), basketJson, goal(1, 0)});
  GameManager::onLevelStarted.raise();
  GrabbingHand* hand = handOf("Player", 1);
  m_B = ball();
  place(hand, m_B->transform().position() + glm::vec3(0, 0.55f, 0));
  frames(2);
  ASSERT_TRUE(hand->IsBallInHand());
  // Over to above the hoop, then straight down, at a hand's pace (3 units a second).
  auto moveTo = [&](glm::vec3 to) {
    const glm::vec3 from = hand->transform().position();
    const int n = std::max(1, static_cast<int>(glm::length(to - from) / 0.05f));
    for (int k = 1; k <= n && m_Sides.empty(); ++k) {
      place(hand, from + (to - from) * (static_cast<float>(k) / static_cast<float>(n)));
      frames(1);
    }
  };
  moveTo({0, 8.2f, 0});
  EXPECT_TRUE(m_Sides.empty());
  moveTo({0, 5.4f, 0});  // the hand goes into the hoop
  EXPECT_EQ(m_Sides, std::vector<ePlayerType>{ePlayerType::Player});
  EXPECT_FALSE(hand->IsBallInHand());
  // Let go, it drops through the open hoop.
  place(hand, {-4, 8, 0});
  seconds(0.8);
  EXPECT_LT(m_B->transform().position().y, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Turns, CarriedDunk, testing::Values(0, 180));

}  // namespace
