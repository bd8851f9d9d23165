#include <gtest/gtest.h>

#include <numeric>

#include "game/core/game_manager.h"
#include "tests/game/economy/economy_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

class CoinFlightTest : public economytest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    m_IgnoredEvents = {};
  }
  // Frames until nothing flies any more (at most 10 s).
  void untilLanded() {
    for (int i = 0; i < 600 && (m_Sender->flyingCount() > 0 || m_Sender->openFlights() > 0); ++i)
      frames(1);
  }
  int landedTotal() const {
    auto l = landed();
    return std::accumulate(l.begin(), l.end(), 0);
  }
};

// With the test asset every coin takes 1.85 s and coins leave 0.1 s apart. The flight's ease
// (in-sine over its whole timeline) puts its landing, 1.1 s of timeline, at about 1.36 s.
TEST_F(CoinFlightTest, TwentyFiveCoinsOnTenImagesLandInTenStepsAndTheEndComesAfterTheLast) {
  configure(animation());
  build();
  recordValues();
  int ends = 0;
  int amountAtEnd = -1, flyingAtEnd = -1;
  wallet->AddWithAnimation(25, start, [&] {
    ++ends;
    amountAtEnd = wallet->Amount();
    flyingAtEnd = m_Sender->flyingCount();
  });
  EXPECT_EQ(m_Sender->flyingCount(), 1);  // the first coin leaves at once
  seconds(0.95);
  EXPECT_EQ(m_Sender->flyingCount(), 10);
  EXPECT_EQ(wallet->Amount(), 0);  // nothing lands before its flight is over
  untilLanded();
  EXPECT_EQ(m_Values, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 25}));
  EXPECT_EQ(landed(), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 7}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(amountAtEnd, 25);  // the end callback runs after the last landing
  EXPECT_EQ(flyingAtEnd, 0);
  EXPECT_EQ(stored(), 25);
  // Every image is back under the sender, switched off, in its order.
  ASSERT_EQ(m_Sender->transform().childCount(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    engine::GameObject* image = m_Sender->transform().child(i)->gameObject();
    EXPECT_EQ(image->name(), "Visual (" + std::to_string(i) + ")");
    EXPECT_FALSE(image->activeSelf());
  }
  EXPECT_TRUE(logTexts(LogLevel::Error).empty());
}

TEST_F(CoinFlightTest, FewerCoinsThanImagesFlyOneCoinEach) {
  configure(animation());
  build();
  int ends = 0;
  wallet->AddWithAnimation(3, start, [&] { ++ends; });
  seconds(0.5);
  EXPECT_EQ(m_Sender->flyingCount(), 3);
  untilLanded();
  EXPECT_EQ(landed(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stored(), 3);
}

TEST_F(CoinFlightTest, ADelayCurveOfZeroReleasesEveryCoinInTheSameFrame) {
  economytest::Json anim = animation();
  anim["m_SendingAnimationData"]["DelayCurve"] =
      economytest::Json::parse(R"([{"time": 0, "value": 0}])");
  configure(anim);
  build();
  wallet->AddWithAnimation(40, start, nullptr);
  EXPECT_EQ(m_Sender->flyingCount(), 10);
  untilLanded();
  EXPECT_EQ(landed(), std::vector<int>(10, 4));
  EXPECT_EQ(stored(), 40);
}

// A second flight reuses the images from the first one: coins of the old flight still on them
// are credited at once, the old flight's coins not released yet are credited at once, and each
// flight ends once, after its own last coin.
TEST_F(CoinFlightTest, ASecondSendDuringAFlightCreditsBothAmountsInFull) {
  struct Case {
    const char* what;
    double after;  // seconds between the two sends
  };
  for (const Case& c :
       {Case{"during the first release", 0.35}, Case{"after the release, coins in the air", 1.0},
        Case{"while the first coins land", 1.3}, Case{"at once", 0.0}}) {
    SCOPED_TRACE(c.what);
    restartEngine();
    engine::Prefs::deleteAll();
    m_Events.clear();
    configure(animation());
    build();
    std::vector<std::string> ends;
    wallet->AddWithAnimation(25, start, [&] { ends.push_back("first"); });
    seconds(c.after);
    wallet->AddWithAnimation(7, start, [&] { ends.push_back("second"); });
    untilLanded();
    EXPECT_EQ(stored(), 32);
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(m_Sender->flyingCount(), 0);
    EXPECT_EQ(m_Sender->openFlights(), 0);
  }
}

TEST_F(CoinFlightTest, AnEndCallbackThatSendsAgainIsSafe) {
  configure(animation());
  build();
  int rounds = 0;
  std::function<void()> again = [&] {
    if (++rounds < 3) wallet->AddWithAnimation(12, start, again);
  };
  wallet->AddWithAnimation(12, start, again);
  seconds(0.3);
  wallet->AddWithAnimation(5, start,
                           nullptr);  // ends the first flight early from inside its release
  untilLanded();
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(stored(), 12 * 3 + 5);
}

TEST_F(CoinFlightTest, HidingTheWalletDoesNotStopAFlight) {
  configure(animation());
  build();
  bool ended = false;
  wallet->AddWithAnimation(25, start, [&] { ended = true; });
  seconds(0.5);
  GameManager::onLevelFailed.raise();
  EXPECT_FALSE(wallet->visual()->activeInHierarchy());
  untilLanded();
  EXPECT_TRUE(ended);
  EXPECT_EQ(stored(), 25);
}

TEST_F(CoinFlightTest, SwitchingTheSenderOffCreditsTheCoinsItHadNotReleased) {
  configure(animation());
  build();
  bool ended = false;
  wallet->AddWithAnimation(25, start, [&] { ended = true; });
  seconds(0.37);  // four coins out
  m_Sender->gameObject()->setActive(false);
  EXPECT_EQ(stored(), 5 * 2 + 7);  // the six not released yet
  untilLanded();
  EXPECT_EQ(stored(), 25);
  EXPECT_TRUE(ended);
}

TEST_F(CoinFlightTest, NothingIsSentForNoCoinsAndAFlightThatCannotFlyCreditsAtOnce) {
  configure(animation());
  build();
  int ends = 0;
  wallet->AddWithAnimation(0, start, [&] { ++ends; });
  wallet->AddWithAnimation(-5, start, [&] { ++ends; });
  EXPECT_EQ(m_Sender->flyingCount(), 0);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(stored(), 0);
  EXPECT_TRUE(m_Logs.empty());

  wallet->AddWithAnimation(9, nullptr, [&] { ++ends; });  // no start point
  EXPECT_EQ(stored(), 9);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(logTexts(LogLevel::Error).size(), 1u);
}

TEST_F(CoinFlightTest, WithoutTheAnimationAssetTheCoinsAreCreditedAtOnce) {
  configure(nullptr);
  build();
  m_Logs.clear();
  int ends = 0;
  wallet->AddWithAnimation(25, start, [&] { ++ends; });
  EXPECT_EQ(stored(), 25);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(m_Sender->flyingCount(), 0);
  ASSERT_FALSE(logTexts(LogLevel::Error).empty());
  EXPECT_EQ(logTexts(LogLevel::Error).front(),
            "CollectableAnimationData wasn't set! 25 coins are credited at once.");
}

TEST_F(CoinFlightTest, ASenderWithoutImagesCreditsAtOnce) {
  configure(animation());
  build(0);
  int ends = 0;
  wallet->AddWithAnimation(25, start, [&] { ++ends; });
  EXPECT_EQ(stored(), 25);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(logTexts(LogLevel::Error),
            std::vector<std::string>{
                "Collectable sender has no coin images! 25 coins are credited at once."});
}

TEST_F(CoinFlightTest, ACoinBurstsAroundTheStartAndEndsOnTheIcon) {
  configure(animation());
  build();
  const glm::vec3 from = start->transform().position();
  const glm::vec3 icon = wallet->targetTransform()->transform().position();
  wallet->AddWithAnimation(1, start, nullptr);
  CollectableVisualPart* coin = m_Sender->visualParts()[0].get();
  ASSERT_TRUE(coin->gameObject()->activeInHierarchy());
  EXPECT_EQ(coin->transform().parent(), &wallet->targetTransform()->transform());
  EXPECT_NEAR(glm::distance(coin->transform().position(), from), 0.0f, 1e-3f);
  seconds(0.6);  // burst and hover: within the ring around start + (0, 100), canvas scale 1
  const glm::vec2 off = glm::vec2(coin->transform().position() - from) - glm::vec2(0, 100);
  EXPECT_LE(glm::length(off), 100.0f + 1e-3f);
  EXPECT_GE(glm::length(off), 50.0f - 1e-3f);
  seconds(0.8);  // the move to the icon is over at 1.1 s of timeline, about 1.36 s
  EXPECT_NEAR(glm::distance(coin->transform().position(), icon), 0.0f, 1e-2f);
  EXPECT_EQ(stored(), 1);
  untilLanded();
  EXPECT_EQ(coin->transform().parent(), &m_Sender->transform());
  EXPECT_FALSE(coin->gameObject()->activeSelf());
}

}  // namespace
