// The game binary, headless, with --autoplay: the bot plays the player's side through the same
// presses, drags and releases a person gives, and the run repeats exactly for a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_process.h"

namespace {

using Json = nlohmann::json;

struct Played {
  int code = -1;
  std::string output;  // every line, as printed
  std::vector<Json> states;
  std::vector<Json> events;
};

class Autoplay : public ::testing::Test {
 protected:
  // A fresh data directory per run, so every run starts from the same saved state.
  Played play(int level, double seconds, int seed, int every) {
    static int n = 0;
    const auto data = m_Dir / ("data" + std::to_string(++n));
    Played r;
    r.code = testsupport::forEachGameLine(
        "--headless --autoplay --level " + std::to_string(level) + " --seconds " +
            std::to_string(seconds) + " --seed " + std::to_string(seed) + " --state-every " +
            std::to_string(every) + " --log-level error --data-dir " + data.string(),
        [&](const std::string& line) {
          r.output += line + "\n";
          Json j = Json::parse(line, nullptr, false);
          if (j.is_discarded()) return;
          if (j.contains("event"))
            r.events.push_back(j);
          else
            r.states.push_back(j);
        });
    return r;
  }

  testsupport::ScratchDir m_Dir{"autoplay"};
};

// The frame of the first event of that name (and argument, when given), or -1.
long frameOf(const Played& r, const std::string& name, const Json& arg = nullptr) {
  for (const Json& e : r.events)
    if (e["event"] == name && (arg.is_null() || e["arg"] == arg)) return e["frame"].get<long>();
  return -1;
}

TEST_F(Autoplay, WinsTheFirstTrainingLevelTapsOnAndRepeatsForASeed) {
  // Level 1: the player alone, one basket needed. The bot closes the start popup with its first
  // press, takes the ball, dunks it, and taps the win popup's button to the next level. Seed 3
  // is the slowest of the first eight to score (docs/bot.md), and 30 s leave it room.
  const Played a = play(1, 30, 3, 60);
  ASSERT_EQ(a.code, 0) << a.output;
  const long started = frameOf(a, "onLevelStarted");
  const long taken = frameOf(a, "onTaken", "player");
  const long scored = frameOf(a, "onScored", "player");
  const long completed = frameOf(a, "onLevelCompleted");
  const long next = frameOf(a, "onLevelLoaded", 2);
  ASSERT_GE(started, 0) << a.output;
  // A hand may take the ball while the start popup fades out, before the level has started.
  ASSERT_GE(taken, 0) << a.output;
  EXPECT_GT(scored, std::max(taken, started)) << a.output;
  EXPECT_GT(completed, scored) << a.output;
  EXPECT_GT(next, completed) << a.output;
  EXPECT_EQ(frameOf(a, "onLevelFailed"), -1);
  EXPECT_EQ(frameOf(a, "onScored", "enemy"), -1);
  // The score display counted the basket before the level went on.
  bool counted = false;
  for (const Json& s : a.states)
    if (s.contains("score") && s["score"].is_object() && s["score"]["player"] == 1) counted = true;
  EXPECT_TRUE(counted);

  const Played b = play(1, 30, 3, 60);
  EXPECT_EQ(a.output, b.output);
}

}  // namespace
