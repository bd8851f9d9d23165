// A competition level that the player leaves alone: the opponent chases the ball, takes it,
// climbs to its basket and dunks until it has the needed score, and the failure popup opens.
// Runs the executable headless; prints the time of the opponent's first dunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

struct Case {
  int level;
  int needed;
};

class EnemyWins : public testing::TestWithParam<Case> {
 protected:
  // One tap to close the start popup, then a minute without input.
  int run(int level, int seed) {
    testsupport::spit(m_Dir / "script.txt", "wait 2.5\ntap 20 20\nwait 140\n");
    const std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '") + GRIPDUNK_BINARY +
        "' --headless --data-dir '" + (m_Dir / "data").string() + "' --level " +
        std::to_string(level) + " --seed " + std::to_string(seed) + " --state-every 30 --script '" +
        (m_Dir / "script.txt").string() + "' >'" + (m_Dir / "out.txt").string() + "' 2>'" +
        (m_Dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    std::istringstream out(testsupport::slurp(m_Dir / "out.txt"));
    for (std::string line; std::getline(out, line);) m_Lines.push_back(json::parse(line));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<json> events(const std::string& name) const {
    std::vector<json> out;
    for (const json& l : m_Lines)
      if (l.contains("event") && l["event"] == name) out.push_back(l);
    return out;
  }
  std::vector<json> states() const {
    std::vector<json> out;
    for (const json& l : m_Lines)
      if (l.contains("t")) out.push_back(l);
    return out;
  }

  testsupport::ScratchDir m_Dir{"enemy"};
  std::vector<json> m_Lines;
};

TEST_P(EnemyWins, TheOpponentDunksUntilItHasTheNeededScoreAndThePlayerLoses) {
  const Case c = GetParam();
  ASSERT_EQ(run(c.level, 1), 0) << testsupport::slurp(m_Dir / "err.txt");

  const auto started = events("onLevelStarted");
  ASSERT_EQ(started.size(), 1u);
  const int64_t startFrame = started[0]["frame"];
  std::vector<int64_t> enemyScores;
  for (const json& e : events("onScored")) {
    EXPECT_EQ(e["arg"], "enemy");
    enemyScores.push_back(e["frame"]);
  }
  ASSERT_EQ(enemyScores.size(), static_cast<size_t>(c.needed));
  std::printf("level %d: the opponent's first dunk %.2f s after the start\n", c.level,
              static_cast<double>(enemyScores[0] - startFrame) / 60.0);

  // The way to the first dunk walks the machine's cycle: chasing, a take, gathering, the throw,
  // the dunk. A stalled throw or dunk goes back to gathering, and a ball that hangs under the
  // climbing hand may drop through the hoop before the dunk itself.
  std::vector<std::string> sequence;
  for (const json& l : m_Lines) {
    if (!l.contains("event")) continue;
    if (l["event"] == "onScored") break;
    if (l["event"] == "onTaken")
      sequence.push_back("take");
    else if (l["event"] == "enemyStalled")
      sequence.push_back("stall");
    else if (l["event"] == "enemyState")
      sequence.push_back(l["arg"]);
  }
  const std::map<std::string, std::set<std::string>> next = {
      {"ChasingBallState", {"take", "stall"}},
      {"take", {"PreparingForThrowState", "stall"}},
      {"PreparingForThrowState", {"ThrowingState", "stall"}},
      {"ThrowingState", {"DunkingState", "stall"}},
      {"DunkingState", {"stall"}},
  };
  ASSERT_FALSE(sequence.empty());
  EXPECT_EQ(sequence.front(), "ChasingBallState");
  std::string state = "ChasingBallState";
  for (size_t i = 1; i < sequence.size(); ++i) {
    const std::string& e = sequence[i];
    if (e == "stall") continue;  // a detour or a retry: the next entry says which
    const bool afterStall = sequence[i - 1] == "stall";
    const bool legal =
        next.at(state).count(e) || (afterStall && e == "PreparingForThrowState" &&
                                    (state == "ThrowingState" || state == "DunkingState"));
    EXPECT_TRUE(legal) << state << " -> " << e << " at entry " << i;
    if (e != "take" || state == "ChasingBallState") state = e;
  }
  EXPECT_NE(std::find(sequence.begin(), sequence.end(), "take"), sequence.end());

  // The last dunk wins for the opponent: the machine stops and the failure popup opens.
  const auto finished = events("onGameFinished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["arg"], 1);
  EXPECT_EQ(finished[0]["frame"], enemyScores.back());
  const auto stateChanges = events("enemyState");
  EXPECT_TRUE(stateChanges.back()["arg"].is_null());
  EXPECT_EQ(stateChanges.back()["frame"], enemyScores.back());
  ASSERT_EQ(events("onLevelFailed").size(), 1u);
  EXPECT_EQ(states().back()["popups"], json::array({"Popup_LevelFailed"}));
  // The score block counted each dunk until the failure hid it.
  json beforeFailure;
  for (const json& s : states())
    if (s["frame"] < events("onLevelFailed")[0]["frame"]) beforeFailure = s;
  EXPECT_EQ(beforeFailure["score"]["enemy"], c.needed);
  EXPECT_EQ(beforeFailure["score"]["player"], 0);

  // The opponent's entry has the player's shape with its state in front.
  bool sawState = false;
  for (const json& s : states()) {
    ASSERT_TRUE(s.contains("enemy"));
    const json& e = s["enemy"];
    std::vector<std::string> keys;
    for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"state", "hands", "spine", "gap"}));
    EXPECT_EQ(e["hands"].size(), 2u);
    sawState |= e["state"].is_string();
    if (s["frame"] > enemyScores.back()) {
      EXPECT_TRUE(e["state"].is_null());
    }
  }
  EXPECT_TRUE(sawState);
}

INSTANTIATE_TEST_SUITE_P(CompetitionLevels, EnemyWins,
                         testing::Values(Case{2, 1}, Case{3, 1}, Case{7, 2}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return "Level" + std::to_string(param.param.level);
                         });

}  // namespace
