// The game binary, headless, with --autoplay: the bot plays the player's side through the same
// presses, drags and releases a person gives, and the run repeats exactly for a seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/gripdunk-autoplay-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A fresh data directory per run, so every run starts from the same saved state.
  Played play(int level, double seconds, int seed, int every) {
    static int n = 0;
    const auto data = dir / ("data" + std::to_string(++n));
    const std::string cmd = std::string(GRIPDUNK_BINARY) + " --headless --autoplay --level " + std::to_string(level) +
                            " --seconds " + std::to_string(seconds) + " --seed " + std::to_string(seed) +
                            " --state-every " + std::to_string(every) + " --log-level error --data-dir " + data.string();
    Played r;
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) return r;
    char buf[8192];
    while (fgets(buf, sizeof buf, out)) {
      r.output += buf;
      Json j = Json::parse(buf, nullptr, false);
      if (j.is_discarded()) continue;
      if (j.contains("event")) r.events.push_back(j);
      else r.states.push_back(j);
    }
    r.code = pclose(out);
    return r;
  }

  std::filesystem::path dir;
};

bool holds(const Json& state, int hand) { return state["player"]["hands"][hand]["holds"].get<bool>(); }
float handY(const Json& state, int hand) { return state["player"]["hands"][hand]["pos"][1].get<float>(); }

TEST_F(Autoplay, ClimbsToTheTopHoldOfAClimbingLevelAndRepeatsForASeed) {
  // Level 4: a column of holds from about y 9 up to the top hold at y 16.
  const Played a = play(4, 14, 3, 30);
  ASSERT_EQ(a.code, 0) << a.output;
  ASSERT_FALSE(a.states.empty());
  const Json& end = a.states.back();
  ASSERT_FALSE(end["player"].is_null());
  EXPECT_TRUE(holds(end, 0) && holds(end, 1)) << end.dump();
  EXPECT_GT(std::max(handY(end, 0), handY(end, 1)), 15.5f) << end.dump();
  // The bot's first press closed the start popup and started the level.
  bool started = false;
  for (const Json& e : a.events) started = started || e["event"] == "onLevelStarted";
  EXPECT_TRUE(started);

  const Played b = play(4, 14, 3, 30);
  EXPECT_EQ(a.output, b.output);
}

}  // namespace
