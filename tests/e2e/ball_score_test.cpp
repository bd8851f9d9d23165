// The game's own scene and levels: a ball dropped into a basket scores through the basket's real
// trigger, the HUD counts it and the level ends for the basket's side.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/ball/ball.h"
#include "game/ball/hud_manager.h"
#include "game/ball/score_display.h"
#include "game/ball/score_handler_base.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/ui/popup_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class BallScoreE2E : public gametest::GameTest {
 protected:
  BallScoreE2E() {
    m_IgnoredEvents = {"onFocusOnPlayer", "onJumped", "onLevelAdded", "onLevelLoaded",
                       "onGameReset"};
  }

  bool seen(const std::string& event) const {
    return std::count(m_Events.begin(), m_Events.end(), event) > 0;
  }

  // Boots the game on level n and closes the start popup with a tap, as a player does.
  void play(int n) {
    game::BootOptions options;
    options.contentDir = GRIPDUNK_CONTENT_DIR;
    options.level = n;
    ASSERT_TRUE(game::boot(options));
    seconds(3);
    // The opponent would take the ball at the start; these drops are about the baskets.
    if (engine::Transform* enemy = level()->transform().find("Enemy"))
      enemy->gameObject()->setActive(false);
    engine::Input::sink().pointerMove({270, 300});
    engine::Input::sink().pointerDown({270, 300}, 0);
    frames(1);
    engine::Input::sink().pointerUp({270, 300}, 0);
    seconds(1);
    ASSERT_TRUE(seen("onLevelStarted"));
    m_Events.clear();
  }
  Level* level() const { return LevelManager::Instance()->CurrentLevel(); }
  // Puts the ball, free and at rest, two units above the centre of the named basket's hoop.
  void dropOver(const std::string& basket) {
    engine::Transform* b = level()->transform().find(basket);
    ASSERT_TRUE(b) << basket;
    Ball* ball = level()->Ball();
    // The opponent may have taken the ball already; its hand lets go as at a score.
    ball->RemoveFromHand(std::nullopt);
    ball->transform().setPosition(b->position() + glm::vec3(0, 2, 0));
    ball->Rigidbody()->setVelocity({0, 0, 0});
    ball->Rigidbody()->setAngularVelocity({0, 0, 0});
  }
  std::string shownScore(ePlayerType side) const {
    ScoreHandlerBase* block = HudManager::Instance()->shownScoreHandler();
    if (!block) return "<no block>";
    for (const auto& c : block->scoreCounters())
      if (c.PlayerType() == side) return c.display()->display()->text();
    return "<no display>";
  }
  bool popupOpen(const char* name) const {
    for (const auto& ref : PopupManager::Instance()->popups())
      if (PopupBase* p = ref.get();
          p && p->gameObject()->activeInHierarchy() && p->type().name == name)
        return true;
    return false;
  }
};

struct Drop {
  int level;
  const char* basket;
  ePlayerType side;
  const char* scored;
  const char* finished;
  const char* popup;
};

class BallScoreEachSide : public BallScoreE2E, public testing::WithParamInterface<Drop> {};

TEST_P(BallScoreEachSide, ABallDroppedIntoABasketScoresAndEndsTheLevel) {
  const Drop d = GetParam();
  play(d.level);
  EXPECT_EQ(shownScore(d.side), "0");
  dropOver(d.basket);
  seconds(1.5);
  EXPECT_TRUE(seen(d.scored)) << testing::PrintToString(m_Events);
  EXPECT_TRUE(seen(d.finished)) << testing::PrintToString(m_Events);
  EXPECT_EQ(shownScore(d.side), "1");
  EXPECT_FALSE(level()->Ball()->CanTake());
  seconds(1.5);
  EXPECT_TRUE(popupOpen(d.popup));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BallScoreEachSide,
    testing::Values(Drop{4, "Basket_Player", ePlayerType::Player, "onScored(player)",
                         "onGameFinished(0)", "Popup_LevelWin"},
                    Drop{2, "Basket_Enemy", ePlayerType::Enemy, "onScored(enemy)",
                         "onGameFinished(1)", "Popup_LevelFailed"}));

TEST_F(BallScoreE2E, EachBasketCountsAndTheNeededSecondOneWinsTheLevel) {
  play(6);  // a competition to 2
  // The opponent stays out of it, so nobody takes the ball between the two drops.
  level()->transform().find("Enemy")->gameObject()->setActive(false);
  dropOver("Basket_Player");
  seconds(1.5);
  EXPECT_EQ(shownScore(ePlayerType::Player), "1");
  EXPECT_EQ(shownScore(ePlayerType::Enemy), "0");
  EXPECT_FALSE(seen("onGameFinished(0)"));
  // Back on its shelf 2 s after the score (about 0.6 s into the drop), takeable 1.5 s later.
  seconds(2.7);
  ASSERT_TRUE(level()->Ball()->CanTake());
  EXPECT_LT(glm::length(level()->Ball()->transform().position() - level()->Ball()->startPosition()),
            0.1f);
  dropOver("Basket_Player");
  seconds(1.5);
  EXPECT_EQ(shownScore(ePlayerType::Player), "2");
  EXPECT_EQ(std::count(m_Events.begin(), m_Events.end(), "onScored(player)"), 2);
  EXPECT_TRUE(seen("onGameFinished(0)"));
  seconds(1.5);
  EXPECT_TRUE(popupOpen("Popup_LevelWin"));
}

}  // namespace
