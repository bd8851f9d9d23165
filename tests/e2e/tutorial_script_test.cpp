// The game binary, headless, plays the tutorial of level 1 from a --script: two drags, a take of
// the tutorial ball, a score; the state lines name each stage and end with the tutorial off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_process.h"

#include "game/automation/script.h"

using namespace game;

namespace {

using Json = nlohmann::json;

class TutorialScript : public ::testing::Test {
 protected:
  int run(const std::string& script, const std::string& options) {
    const auto file = m_Dir / "script.txt";
    std::ofstream(file) << script;
    return testsupport::forEachGameLine(
        "--headless --script " + file.string() + " --state-every 5 --log-level error --data-dir " +
            (m_Dir / "data").string() + " " + options,
        [&](const std::string& line) {
          Json j = Json::parse(line, nullptr, false);
          if (j.is_discarded()) return;
          if (j.contains("event")) {
            m_Events.push_back(j["event"].get<std::string>());
            return;
          }
          const std::string stage =
              j["tutorial"].is_null() ? "off" : j["tutorial"].get<std::string>();
          if (m_Stages.empty() || m_Stages.back() != stage) m_Stages.push_back(stage);
        });
  }
  long count(const std::string& e) const { return std::count(m_Events.begin(), m_Events.end(), e); }

  testsupport::ScratchDir m_Dir{"tutorial"};
  std::vector<std::string> m_Events, m_Stages;
};

// Each drag presses a hand, pulls its desired point by pixels (64 a unit at 160 dpi) and lets go:
// the first hand to the first point, the second hand to the second point, the first hand on to
// the ball; then the ball drops into the player's basket. The first drag aims at the hold by the
// first point: a hand that overshoots it up and to the left comes within reach of the ball.
const char* kTutorial = R"(at 3.4
down hand0
moveby -15 77
wait 0.4
wait 0.4
up
wait 0.8
down hand1
moveby -13 83
wait 0.4
wait 0.4
up
wait 0.8
down hand0
moveby -77 26
wait 0.4
wait 0.6
up
wait 1.0
score player
wait 3.5
quit
)";

TEST_F(TutorialScript, LevelOneWalksThroughEveryStageAndSwitchesTheTutorialOffForGood) {
  ASSERT_EQ(run(kTutorial, "--level 1"), 0);
  EXPECT_EQ(m_Stages, (std::vector<std::string>{"Waiting", "FirstHint", "FirstDrag", "SecondHint",
                                                "ToTheBall", "ToTheBasket", "Message", "off"}));
  EXPECT_EQ(count("onEndDragTutorial"), 1);
  EXPECT_EQ(count("onLevelCompleted"), 1);
}

TEST_F(TutorialScript, LevelTwoSwitchesItOffBeforeAnyHint) {
  ASSERT_EQ(run("at 4\ndown hand0\nwait 0.2\nup\nwait 0.5\nquit\n", "--level 2"), 0);
  EXPECT_EQ(m_Stages, std::vector<std::string>{"off"});
  EXPECT_EQ(count("onEndDragTutorial"), 0);
}

}  // namespace

namespace {

TEST(ScoreScriptCommand, NamesASideAndFailsClearlyWithoutABasket) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(Script::parse("score player\nscore enemy\n", "s", commands, error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Score);
  EXPECT_EQ(commands[1].name, "enemy");
  for (const char* text : {"score", "score both", "score player enemy"}) {
    EXPECT_FALSE(Script::parse(text, "s", commands, error));
    EXPECT_EQ(error, "s:1: score expects player or enemy");
  }
}

TEST_F(TutorialScript, ScoringForASideWithoutABasketEndsTheRunWithAnError) {
  // Level 1 has the player's basket only.
  EXPECT_NE(run("at 1\nscore enemy\nwait 1\nquit\n", "--level 1"), 0);
}

}  // namespace
