// The script's "fall SIDE": the figure takes a critical hit as from a hazard, lets go of every
// hold and drops; a level without that figure ends the run with an error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/automation/script.h"

using namespace game;

namespace {

using Json = nlohmann::json;

// The side ends up in the command's name. Parsing must refuse a missing side, an unknown one and
// an extra word alike, all with one message, where "s" is the source name passed in and 1 the
// script's line.
TEST(FallScriptCommand, NamesASide) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(Script::parse("fall player\nfall enemy\n", "s", commands, error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Fall);
  EXPECT_EQ(commands[0].name, "player");
  EXPECT_EQ(commands[1].name, "enemy");
  for (const char* text : {"fall", "fall both", "fall player enemy"}) {
    EXPECT_FALSE(Script::parse(text, "s", commands, error));
    EXPECT_EQ(error, "s:1: fall expects player or enemy");
  }
}

// Each run appends to m_Lines, so a test that runs the game twice must clear it in between. Runs
// of one test also share the data directory, which goes away only in TearDown.
class FallScript : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so it needs this writable string, and m_Dir takes the
    // path only afterwards. An unset or empty TMPDIR falls back to /tmp.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/gripdunk-fall-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    m_Dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }
  int run(const std::string& script, int level) {
    const auto file = m_Dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(file) << script;
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ") +
                            GRIPDUNK_BINARY + " --headless --level " + std::to_string(level) +
                            " --script " + file.string() +
                            " --state-every 10 --log-level error --data-dir " +
                            (m_Dir / "data").string() + " 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) return -1;
    char buf[65536];
    while (fgets(buf, sizeof buf, out)) {
      // With exceptions off, a line that is not JSON comes back as discarded and is skipped.
      Json j = Json::parse(buf, nullptr, false);
      if (!j.is_discarded()) m_Lines.push_back(j);
    }
    const int status = pclose(out);
    // A failed popen and an abnormal end both give -1, so 0 always means a normal, successful
    // exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path m_Dir;
  std::vector<Json> m_Lines;
};

TEST_F(FallScript, TheHitFigureLetsGoOfEverythingAndDropsToTheFloor) {
  struct Case {
    const char* side;
    const char* figure;
    const char* block;  // the state line's block of that figure
  };
  for (const Case c : {Case{"player", "Player", "player"}, Case{"enemy", "Enemy", "enemy"}}) {
    SCOPED_TRACE(c.side);
    m_Lines.clear();
    // Level 2: both figures hang from their start holds by 3.5 s.
    ASSERT_EQ(run(std::string("at 3.5\nfall ") + c.side + "\nwait 2\nquit\n", 2), 0);
    // Stays -1 if no hit is reported, which the assertion after the loop catches.
    int64_t hit = -1;
    for (const Json& l : m_Lines)
      if (l.value("event", "") == "onCriticalDamage") {
        EXPECT_EQ(l["arg"], c.figure);
        hit = l["frame"];
      }
    ASSERT_GE(hit, 0);
    bool heldBefore = false, fellAfter = false;
    float lowest = 1e9f;
    for (const Json& l : m_Lines) {
      // The test for "t" must come first: l is const, and indexing a const object by an absent key
      // is undefined.
      if (!l.contains("t") || l[c.block].is_null()) continue;
      bool holds = false;
      for (const Json& h : l[c.block]["hands"]) holds |= h["holds"].get<bool>();
      // The frame of the hit itself counts for neither side. With a hit at frame 213, a line at
      // 210 is before and one at 220 after.
      if (l["frame"] < hit) heldBefore |= holds;
      if (l["frame"] > hit) {
        fellAfter |= l["fallen"][c.figure].get<bool>();
        EXPECT_FALSE(holds) << l.dump();
        // The minimum is kept, so a bounce after landing does not matter; with no later state line
        // it stays at 1e9 and the check below fails.
        lowest = std::min(lowest, l[c.block]["spine"][1].get<float>());
      }
    }
    EXPECT_TRUE(heldBefore);
    EXPECT_TRUE(fellAfter);
    EXPECT_LT(lowest, 2.5f);  // the start holds are at 9, the floor at 0
  }
}

// The script would otherwise reach its quit, which ends a run with 0, so a non-zero code shows
// that the fall was refused.
TEST_F(FallScript, ALevelWithoutTheFigureEndsTheRunWithAnError) {
  // Level 1 has no opponent.
  EXPECT_NE(run("at 3\nfall enemy\nwait 1\nquit\n", 1), 0);
}

}  // namespace
