/*
 * Exercises the coin wallet through adding, spending, refusing and hiding. Each test calls
 * configure() and then build(), which sets the wallet pointer, and afterwards compares three
 * things: the amount in Prefs, the label text and the tweens running on label or icon. Time moves
 * only through frames() and seconds(), so a tween can be caught in the middle or run to its end.
 */
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "tests/game/economy/economy_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

class WalletTest : public economytest::EconomyTest {
 protected:
  engine::Transform& label() { return wallet->amountRect()->transform(); }
  engine::Transform& icon() { return wallet->targetTransform()->transform(); }
  // Tweens are looked up by the transform they act on, so label and icon can be told apart
  // although one change may start both.
  bool punching(engine::Transform& t) { return engine::Tweens::isTweening(&t); }
};

TEST_F(WalletTest, ItFindsItsPartsAndShowsTheStoredAmountOnCreation) {
  // Stored before build(), because the label has to show the saved amount from creation on,
  // without any change event.
  engine::Prefs::setInt("Coin", 1234567);
  configure(animation());
  build();
  EXPECT_EQ(wallet->amountDisplay()->gameObject()->name(), "Amount");
  EXPECT_EQ(wallet->targetTransform()->gameObject()->name(), "Icon");
  EXPECT_EQ(wallet->visual()->name(), "Visual");
  EXPECT_EQ(wallet->sender()->gameObject()->name(), "CollectableSender");
  EXPECT_EQ(wallet->amountDisplay()->text(), "1.23M");
  EXPECT_EQ(wallet->startAmountPosition(), glm::vec3(30, 0, 0));
  EXPECT_EQ(wallet->Amount(), 1234567);
  EXPECT_TRUE(logTexts(LogLevel::Error).empty());
}

TEST_F(WalletTest, AddPunchesTheLabelAndOnRequestTheIconAndEveryChangeRewritesTheLabel) {
  configure(animation());
  build();
  recordValues();
  wallet->Add(5, false);
  EXPECT_TRUE(punching(label()));
  EXPECT_FALSE(punching(icon()));
  EXPECT_EQ(wallet->Amount(), 5);
  wallet->Add(1495, true);
  EXPECT_TRUE(punching(icon()));
  EXPECT_EQ(wallet->amountDisplay()->text(), "1.5k");
  wallet->Add(-1600, false);  // negative amounts are not refused
  EXPECT_EQ(wallet->Amount(), -100);
  EXPECT_EQ(wallet->amountDisplay()->text(), "-100");
  // One entry for each change, holding the total and not the difference: 5, then 5 + 1495 = 1500,
  // then 1500 - 1600 = -100.
  EXPECT_EQ(m_Values, (std::vector<int>{5, 1500, -100}));
  seconds(0.5);
  EXPECT_EQ(label().localScale(), glm::vec3(1.0f));  // a punch ends where it started
  EXPECT_EQ(icon().localScale(), glm::vec3(1.0f));
}

TEST_F(WalletTest, SpendingTakesWhatIsOwnedAndRefusesMoreWithAShake) {
  configure(animation());
  build();
  EXPECT_TRUE(wallet->CanRemove(0));  // 0 of 0: succeeds and stores 0
  // Even a removal of 0 writes the amount; the key did not exist before it.
  EXPECT_TRUE(engine::Prefs::hasKey("Coin"));
  EXPECT_TRUE(punching(label()));
  wallet->Add(30, false);
  EXPECT_TRUE(wallet->CanRemove(30));
  EXPECT_EQ(wallet->Amount(), 0);
  EXPECT_FALSE(wallet->CanRemove(1));
  EXPECT_EQ(wallet->Amount(), 0);
  EXPECT_EQ(wallet->amountDisplay()->text(), "0");
}

TEST_F(WalletTest, TwoRefusalsInARowShakeFromTheStartPositionWithoutDrift) {
  configure(animation());
  build();
  engine::RectTransform* rect = wallet->amountRect();
  // Only x and y matter for the anchored position, so the stored start position is cut down to two
  // components.
  const glm::vec2 home(wallet->startAmountPosition());
  ASSERT_FALSE(wallet->CanRemove(100));
  frames(2);
  const glm::vec2 during = rect->anchoredPosition();
  EXPECT_GT(during.x, home.x);  // the first punch goes right
  EXPECT_FLOAT_EQ(during.y, home.y);
  ASSERT_FALSE(wallet->CanRemove(100));  // kills the first shake and starts again from home
  // The label must be back home at once, before another frame runs. If the second shake began from
  // the displaced position, it would take that as its origin and the label would wander off with
  // each refusal.
  EXPECT_EQ(rect->anchoredPosition(), home);
  frames(2);
  EXPECT_NEAR(rect->anchoredPosition().x, during.x, 1e-4f);  // the same path again
  seconds(0.3);
  EXPECT_EQ(rect->anchoredPosition(), home);
  EXPECT_EQ(wallet->Amount(), 0);
}

// Amounts are added in 64 bits and kept within int: an addition saturates, a removal whose
// remainder would leave the range is refused like an unaffordable one.
TEST_F(WalletTest, AmountsSaturateAtTheLimitsAndOutOfRangeRemovalsAreRefused) {
  configure(animation());
  build();
  struct Case {
    int stored, add, expected;
  };
  // The first four cases pass a limit and stop there, for example INT_MAX - 1 + 5 gives INT_MAX.
  // In the last one the signs differ, so the exact sum INT_MAX - 7 fits and is kept.
  for (const Case& c : {Case{INT_MAX - 1, 5, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX},
                        Case{INT_MIN + 1, -5, INT_MIN}, Case{INT_MIN, INT_MIN, INT_MIN},
                        Case{-7, INT_MAX, INT_MAX - 7}}) {
    // The wallet reads the stored amount afresh on each call, so overwriting the key is enough to
    // start a case from a new balance.
    engine::Prefs::setInt("Coin", c.stored);
    wallet->Add(c.add, false);
    EXPECT_EQ(wallet->Amount(), c.expected) << c.stored << " + " << c.add;
  }
  struct Removal {
    int stored, amount;
    bool paid;
    int expected;
  };
  // 0 - INT_MIN is 2147483648, one more than INT_MAX, so it is refused, while 5 - (-5) = 10 fits
  // and is paid. In the last case the remainder, -1 - INT_MAX, would just fit, but the amount is
  // more than what is owned, and that alone refuses it.
  for (const Removal& r : {Removal{0, INT_MIN, false, 0}, Removal{INT_MAX, -1, false, INT_MAX},
                           Removal{INT_MIN, 1, false, INT_MIN}, Removal{5, -5, true, 10},
                           Removal{INT_MAX, INT_MAX, true, 0}, Removal{-1, INT_MAX, false, -1}}) {
    engine::Prefs::setInt("Coin", r.stored);
    EXPECT_EQ(wallet->CanRemove(r.amount), r.paid) << r.stored << " - " << r.amount;
    EXPECT_EQ(wallet->Amount(), r.expected);
  }
}

TEST_F(WalletTest, WithoutTheAnimationAssetTheAmountStillChangesWithOneErrorPerChange) {
  // Runs the wallet without animation data. Add is asked for both the label and the icon punch,
  // yet logs a single error, and the amount and label are updated all the same.
  configure(nullptr);
  build();
  wallet->Add(5, true);
  EXPECT_EQ(wallet->Amount(), 5);
  EXPECT_FALSE(punching(label()));
  EXPECT_FALSE(punching(icon()));
  EXPECT_EQ(logTexts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(wallet->CanRemove(2));
  EXPECT_EQ(wallet->Amount(), 3);
  EXPECT_EQ(logTexts(LogLevel::Error).size(), 2u);
  EXPECT_EQ(wallet->amountDisplay()->text(), "3");
}

TEST_F(WalletTest, TheWalletHidesAndShowsWithTheLevelEvents) {
  struct Case {
    const char* what;
    economytest::Json hiding;
    // Both flags give the expected visibility after the event, so true means the wallet is still
    // shown.
    bool afterCompleted, afterFailed;
  };
  const Case cases[] = {
      {"default: hides on a loss only", economytest::Json::object(), true, false},
      {"hides on a win too", {{"IsNeedHideOnLevelCompleted", true}}, false, false},
      {"never hides", {{"IsNeedHideOnLevelFailed", false}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh engine, since the hiding settings are given at build time.
    // The visual is fetched after the build for the same reason: the earlier wallet is gone.
    restartEngine();
    configure(animation());
    build(10, c.hiding);
    engine::GameObject* visual = wallet->visual();
    ASSERT_TRUE(visual->activeInHierarchy());
    GameManager::onLevelCompleted.raise();
    EXPECT_EQ(visual->activeInHierarchy(), c.afterCompleted);
    GameManager::onGameReset.raise();  // always shows again
    EXPECT_TRUE(visual->activeInHierarchy());
    GameManager::onLevelFailed.raise();
    EXPECT_EQ(visual->activeInHierarchy(), c.afterFailed);
    GameManager::onLevelContinued.raise();
    EXPECT_TRUE(visual->activeInHierarchy());
    // The sender is outside "Visual": hiding never switches it off.
    GameManager::onLevelFailed.raise();
    EXPECT_TRUE(wallet->sender()->gameObject()->activeInHierarchy());
  }
  // A wallet that is switched off listens to nothing.
  restartEngine();
  configure(animation());
  build();
  // Off, on and off again, so that a subscription left over from either round would show. The loss
  // raised meanwhile is missed and the wallet comes back visible; the next loss hides it, so
  // switching on has subscribed it again.
  wallet->gameObject()->setActive(false);
  wallet->gameObject()->setActive(true);
  wallet->gameObject()->setActive(false);
  GameManager::onLevelFailed.raise();
  wallet->gameObject()->setActive(true);
  EXPECT_TRUE(wallet->visual()->activeInHierarchy());
  GameManager::onLevelFailed.raise();
  EXPECT_FALSE(wallet->visual()->activeInHierarchy());
}

TEST_F(WalletTest, LookupsAndAFlightWithoutASenderComplain) {
  configure(animation());
  // The last argument leaves the sender out. The manager still finds the wallet, as the lookup
  // does not depend on it.
  build(10, economytest::Json::object(), false);
  EXPECT_EQ(CollectableManager::Instance()->GetWallet(eCollectable::Coin), wallet);
  bool ended = false;
  wallet->AddWithAnimation(10, start, [&] { ended = true; });
  EXPECT_EQ(logTexts(LogLevel::Error),
            std::vector<std::string>{"Collectable sender wasn't setup!"});
  // Without a sender the flight is dropped completely: no coins are credited and the end callback
  // is not called, so a caller cannot count on it for cleanup.
  EXPECT_EQ(wallet->Amount(), 0);
  EXPECT_FALSE(ended);
  wallet->gameObject()->setActive(false);
  destroy(wallet->gameObject());
  frames(1);
  // Removes the sender complaint from above, so the list compared below holds only the failed
  // lookup.
  m_Logs.clear();
  EXPECT_EQ(CollectableManager::Instance()->GetWallet(eCollectable::Coin), nullptr);
  EXPECT_EQ(logTexts(LogLevel::Error),
            std::vector<std::string>{"Collectable wallet wasn't found!"});
}

}  // namespace
