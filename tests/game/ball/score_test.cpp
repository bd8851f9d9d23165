// The HUD's score blocks: the level's goal shows the block of its game type, each score counts
// for its side, and the side that reaches the needed score exactly wins once.
#include "game/ball/level_main_goal.h"
#include "game/core/level.h"
#include "tests/game/ball/ball_fixture.h"

using namespace game;

using namespace balltest;

namespace {

// Scores are raised straight on Basket::onScored instead of moving a ball into a basket, so only
// the counting, the displays and the win are under test here.
class Scores : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    m_IgnoredEvents = {"onLevelAdded", "onFocusOnPlayer", "onLevelLoaded"};
  }
  // Game type 0 leads to the competition block and 1 to the training block. competitionSides gives
  // the side of each competition display in order, 0 for the player and 1 for the opponent. The
  // events raised while the world is built are taken and dropped, so a later takeEvents reports
  // only what the test's own scores caused.
  void make(int gameType, int needed, std::vector<int> competitionSides = {0, 1}) {
    world({miniBall({0, 5, 0}), goal(gameType, needed)}, hud(std::move(competitionSides)));
    takeEvents();
  }
  static void score(ePlayerType side, int times = 1) {
    for (int i = 0; i < times; ++i) Basket::onScored.raise(side);
  }
  CompetitionScoreHandler* competition() const { return hudManager()->CompetitionScoreHandler(); }
  // Finds the block by its runtime type among all the handlers, and gives null if the HUD has none
  // of that type.
  TrainingScoreHandler* training() const {
    for (const auto& ref : hudManager()->scoreHandlers())
      if (auto* t = dynamic_cast<TrainingScoreHandler*>(ref.get())) return t;
    return nullptr;
  }
  // The texts come in the order of the block's counters, not in a fixed player-then-opponent
  // order, so the expected lists depend on the sides given to make.
  std::vector<std::string> labels(ScoreHandlerBase* block) const {
    std::vector<std::string> out;
    for (const auto& c : block->scoreCounters()) out.push_back(label(c.display()));
    return out;
  }
};

TEST_F(Scores, TheLevelsGoalShowsTheBlockOfItsGameType) {
  make(1, 5);
  EXPECT_EQ(hudManager()->shownScoreHandler(), training());
  EXPECT_FALSE(competition()->gameObject()->activeSelf());
  EXPECT_EQ(training()->needAmountDisplay()->text(), "/ 5");
  // The block that was not chosen keeps an empty text: the needed score is written only to the one
  // being shown.
  EXPECT_EQ(competition()->needAmountDisplay()->text(), "");
  EXPECT_EQ(labels(training()), std::vector<std::string>{"0"});
  // A reset, a completion or a failure hides every block.
  for (engine::Event<>* e :
       {&GameManager::onGameReset, &GameManager::onLevelCompleted, &GameManager::onLevelFailed}) {
    // Each round has to show a block again, because the event of the round before has hidden it.
    // Without this and the ASSERT after it, the second and third events would pass without hiding
    // anything.
    hudManager()->ShowScoreDisplay(eGameType::Competition);
    ASSERT_EQ(hudManager()->shownScoreHandler(), competition());
    e->raise();
    EXPECT_FALSE(hudManager()->shownScoreHandler());
  }
}

TEST_F(Scores, EachScoreCountsForItsSideAndTheNeededScoreWinsOnce) {
  make(0, 3);
  CompetitionScoreHandler* block = competition();
  ASSERT_EQ(hudManager()->shownScoreHandler(), block);
  EXPECT_EQ(block->needAmountDisplay()->text(), "first to 3");  // what wins, under "0 : 0"
  score(ePlayerType::Enemy, 2);
  score(ePlayerType::Player);
  EXPECT_EQ(labels(block), (std::vector<std::string>{"1", "2"}));
  // The difference is the player's goals minus the opponent's, here 1 - 2 = -1.
  EXPECT_EQ(block->GetGoalDifference(), -1);  // the opponent leads
  EXPECT_TRUE(takeEvents().empty());
  score(ePlayerType::Enemy);
  // The opponent's third goal makes its count equal to the needed 3, and the event carries the
  // winning side, 1.
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onGameFinished(1)"});
  EXPECT_TRUE(level()->isGameFinished());
  // Past the needed score nothing is declared again.
  score(ePlayerType::Enemy);
  // The player goes from 1 to 3 and so matches the needed score exactly, after the opponent has
  // already won. That no event follows shows that a finished game blocks a second win, not just
  // that counts above the limit are passed over.
  score(ePlayerType::Player, 2);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(labels(block), (std::vector<std::string>{"3", "4"}));
}

// The count restarts when a block is shown, not when it is hidden: the competition block still
// holds 2 while the training block is up, and drops to 0 only when it is shown again.
TEST_F(Scores, ANewShowingStartsTheCountAgain) {
  make(0, 9);
  score(ePlayerType::Player, 2);
  EXPECT_EQ(competition()->countOf(ePlayerType::Player), 2);
  hudManager()->ShowScoreDisplay(eGameType::Training);
  score(ePlayerType::Player);  // counted by the shown block only
  EXPECT_EQ(competition()->countOf(ePlayerType::Player), 2);
  EXPECT_EQ(training()->countOf(ePlayerType::Player), 1);
  hudManager()->ShowScoreDisplay(eGameType::Competition);
  EXPECT_EQ(labels(competition()), (std::vector<std::string>{"0", "0"}));
}

// The count passes through 1, 2, 3 and 4, so it matches neither 0 nor -2. The scores themselves
// are still counted.
TEST_F(Scores, ANeededScoreOfZeroOrLessIsNeverReached) {
  for (int needed : {0, -2}) {
    SCOPED_TRACE(needed);
    make(1, needed);
    score(ePlayerType::Player, 4);
    EXPECT_FALSE(level()->isGameFinished());
    EXPECT_EQ(training()->countOf(ePlayerType::Player), 4);
    // The test framework sets up and tears down once per test, so the loop does it by hand to give
    // each round a fresh world. The order matters: ending on SetUp leaves a live world for the
    // framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(Scores, TheTrainingBlockIgnoresTheOpponentsScores) {
  make(1, 1);
  // With one goal needed, the first of these three would already end the game if the opponent's
  // scores were counted.
  score(ePlayerType::Enemy, 3);
  EXPECT_EQ(labels(training()), std::vector<std::string>{"0"});
  EXPECT_FALSE(level()->isGameFinished());
  score(ePlayerType::Player);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onGameFinished(0)"});
}

// With both sides present the difference is 2 - 1 = 1, whichever display comes first. For sides
// {1, 1} the player's index is 0 although that display is the opponent's, and for {0} the
// opponent's index is 1 although there is only one counter. An index alone therefore doesn't prove
// that the side has a counter.
TEST_F(Scores, TheGoalDifferenceFollowsWhereThePlayersDisplayIs) {
  struct Case {
    std::vector<int> sides;
    int playerIndex, enemyIndex, difference;
  };
  // Player 2 goals, opponent 1.
  for (const Case& c :
       {Case{{0, 1}, 0, 1, 1}, Case{{1, 0}, 1, 0, 1}, Case{{1, 1}, 0, 0, 0}, Case{{0}, 0, 1, 0}}) {
    SCOPED_TRACE(testing::PrintToString(c.sides));
    make(0, 9, c.sides);
    score(ePlayerType::Player, 2);
    score(ePlayerType::Enemy);
    EXPECT_EQ(competition()->playerIndex(), c.playerIndex);
    EXPECT_EQ(competition()->enemyIndex(), c.enemyIndex);
    // No counter for a side gives 0, whatever the other counter says.
    EXPECT_EQ(competition()->GetGoalDifference(), c.difference);
    TearDown();
    SetUp();
  }
}

// One goal would be enough to win, but with the goal object gone the needed score can't be checked
// against it. All three scores still count, nobody wins, and the error appears once rather than
// three times.
TEST_F(Scores, AScoreWithoutACurrentGoalCountsAndLogsOnce) {
  make(0, 1);
  engine::destroy(level()->MainGoal()->gameObject());
  frames(1);
  score(ePlayerType::Player, 3);
  EXPECT_EQ(competition()->countOf(ePlayerType::Player), 3);
  EXPECT_FALSE(level()->isGameFinished());
  int errors = 0;
  for (const auto& text : logTexts(engine::LogLevel::Error))
    if (text.find("no current level or no LevelMainGoal") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(Scores, OnlyTheDisplaysSwitchedOnInABlockCount) {
  // The HUD description has to be changed before the world is built from it, so this test calls
  // world itself instead of make.
  Json h = hud({0, 1});
  h["children"][0]["children"][0]["active"] = false;  // the player's display is switched off
  world({goal(0, 9)}, h);
  EXPECT_EQ(competition()->scoreCounters().size(), 1u);
  score(ePlayerType::Player);
  score(ePlayerType::Enemy);
  EXPECT_EQ(competition()->countOf(ePlayerType::Enemy), 1);
  // A side without a counter reads as 0, even though a score was raised for it.
  EXPECT_EQ(competition()->countOf(ePlayerType::Player), 0);
}

}  // namespace
