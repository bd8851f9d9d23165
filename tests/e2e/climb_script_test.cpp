// The game binary, headless, climbs the first climbing level (level 4 of the catalogue) from a
// --script that only presses the player's hands, drags by pixels and releases, and reports the
// figure in its --state-every lines.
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

class ClimbScript : public ::testing::Test {
 protected:
  // Runs the game on the script; the state lines and event lines it printed, and its exit code.
  int run(const std::string& script, int level = 4) {
    const auto file = m_Dir / "script.txt";
    std::ofstream(file) << script;
    return testsupport::forEachGameLine(
        "--headless --level " + std::to_string(level) + " --script " + file.string() +
            " --state-every 5 --log-level error --data-dir " + (m_Dir / "data").string(),
        [&](const std::string& line) {
          Json j = Json::parse(line, nullptr, false);
          if (j.is_discarded()) return;
          if (j.contains("event"))
            m_Events.push_back(j["event"].get<std::string>());
          else if (j.contains("player") && !j["player"].is_null())
            m_States.push_back(j);
        });
  }
  static bool holds(const Json& state, int hand) {
    return state["player"]["hands"][hand]["holds"].get<bool>();
  }
  static float handY(const Json& state, int hand) {
    return state["player"]["hands"][hand]["pos"][1].get<float>();
  }
  static float spineY(const Json& state) { return state["player"]["spine"][1].get<float>(); }
  // The last state line at or before time t.
  const Json& at(double t) const {
    const Json* found = &m_States.front();
    for (const Json& s : m_States)
      if (s["t"].get<double>() <= t + 1e-6) found = &s;
    return *found;
  }

  testsupport::ScratchDir m_Dir{"climbscript"};
  std::vector<std::string> m_Events;
  std::vector<Json> m_States;
};

// One move: press a hand, drag its desired point by (dx, dy) pixels over 0.4 s, keep it there
// 0.4 s, release, let the figure settle 0.5 s. 64 pixels are one unit of desired point at 160
// dpi (DragMultiplier 2.5); the pixels are the distances between the level's holds.
std::string move(int hand, int dx, int dy) {
  return "down hand" + std::to_string(hand) + "\nmoveby " + std::to_string(dx) + " " +
         std::to_string(dy) + "\nwait 0.4\nwait 0.4\nup\nwait 0.5\n";
}

TEST_F(ClimbScript, TheFigureClimbsHandOverHandToTheTopHold) {
  // The jump ends at about 1.6 s; each move takes 1.3 s.
  const std::string script = "at 2.2\n" + move(0, 16, 83) + move(1, -10, 173) + move(0, 0, 166) +
                             move(1, -29, 166) + "quit\n";
  ASSERT_EQ(run(script), 0);
  ASSERT_FALSE(m_States.empty());
  // The camera hands over and focuses, the figure jumps, its input goes live.
  auto index = [&](const std::string& e) {
    return std::find(m_Events.begin(), m_Events.end(), e) - m_Events.begin();
  };
  ASSERT_LT(index("onFocusOnPlayer"), static_cast<long>(m_Events.size()));
  EXPECT_LT(index("onFocusOnPlayer"), index("onJumped"));
  ASSERT_LT(index("onJumped"), static_cast<long>(m_Events.size()));

  const Json& before = at(2.2);
  ASSERT_TRUE(holds(before, 0) && holds(before, 1));
  // After each move the moved hand holds again, higher by the hold spacing, the other never let go.
  const double ends[] = {3.5, 4.8, 6.1, 7.4};
  const float rises[] = {1.3f, 2.7f, 2.6f, 2.6f};
  float last[2] = {handY(before, 0), handY(before, 1)};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(testing::Message() << "move " << k + 1);
    const int h = k % 2;
    const Json& s = at(ends[k]);
    EXPECT_TRUE(holds(s, 0));
    EXPECT_TRUE(holds(s, 1));
    EXPECT_NEAR(handY(s, h) - last[h], rises[k], 0.35f);
    last[h] = handY(s, h);
  }
  // It never hung from nothing, and it never fell.
  for (const Json& s : m_States) {
    if (s["t"].get<double>() < 2.2) continue;
    EXPECT_TRUE(holds(s, 0) || holds(s, 1)) << s.dump();
    EXPECT_GT(spineY(s), spineY(before) - 1.5f) << s.dump();
  }
  EXPECT_GT(spineY(m_States.back()), spineY(before) + 4.0f);
}

TEST_F(ClimbScript, AMissSelectsNothingAndAReleaseOverEmptySpaceLeavesTheHandFree) {
  // A press on empty wall far above the figure, dragged; then the left hand out to the left and
  // released where no hold is.
  const std::string script = "at 2.2\ndown 270 900\nmoveby 0 -200\nwait 0.4\nup\nwait 0.3\n" +
                             move(0, -96, 20) + "wait 1\nquit\n";
  ASSERT_EQ(run(script), 0);
  const Json& missed = at(2.9);
  EXPECT_TRUE(holds(missed, 0));
  EXPECT_TRUE(holds(missed, 1));
  const Json& end = m_States.back();
  EXPECT_FALSE(holds(end, 0));
  EXPECT_TRUE(holds(end, 1));
  EXPECT_GT(spineY(end), spineY(missed) - 1.5f);  // hanging from the right hand
}

TEST(ClimbScriptCommands, HandPressesRelativeMovesAndReleasesInPlaceParse) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(Script::parse("down hand1\nmoveby -6 18.5\nup\ndown hand0\n", "s", commands, error))
      << error;
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::DownHand);
  EXPECT_EQ(commands[0].hand, 1);
  EXPECT_EQ(commands[1].kind, ScriptCommand::Kind::MoveBy);
  EXPECT_EQ(commands[1].point, glm::vec2(-6, 18.5f));
  EXPECT_EQ(commands[2].kind, ScriptCommand::Kind::UpHere);
  EXPECT_EQ(commands[3].hand, 0);
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"down hand2", "s:1: down expects X Y (pixels), hand0 or hand1"},
      {"moveby 3", "s:1: moveby expects DX DY (pixels)"},
      {"up 3", "s:1: up expects X Y (pixels), or nothing"},
  };
  for (const auto& [text, message] : bad) {
    EXPECT_FALSE(Script::parse(text, "s", commands, error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
