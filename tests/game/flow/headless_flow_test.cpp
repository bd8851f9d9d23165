// The whole game run by the executable, headless, driven by scripts; what it prints is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/game/game_fixture.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one run of the executable left behind. An object line with an "event" key reports an event
// and one with a "t" key a state snapshot; the methods below sort the lines by those keys.
struct GameRun {
  // Stays -1 when the process did not exit by itself, for example when a signal ended it.
  int exitCode = -1;
  std::vector<json> lines;  // stdout, one JSON object a line
  std::string errors;       // stderr

  // Copies the matching lines in the order they were printed, so index 1 is the second time the
  // event was raised.
  std::vector<json> events(const std::string& name) const {
    std::vector<json> out;
    // The key is tested first because operator[] on a const json object must not be given a key
    // that is missing.
    for (const json& l : lines)
      if (l.contains("event") && l["event"] == name) out.push_back(l);
    return out;
  }
  // The first occurrence only, or nothing if the event was never printed. Check the result before
  // dereferencing it with an arrow.
  std::optional<json> event(const std::string& name) const {
    auto e = events(name);
    return e.empty() ? std::nullopt : std::optional<json>(e.front());
  }
  std::vector<json> states() const {
    std::vector<json> out;
    for (const json& l : lines)
      if (l.contains("t")) out.push_back(l);
    return out;
  }
  // Matches the frame number exactly, so it finds only frames that the run's --state-every step
  // prints: with a step of 6, frame 30 is there and frame 31 is not.
  std::optional<json> stateAt(int64_t frame) const {
    for (const json& s : states())
      if (s["frame"] == frame) return s;
    return std::nullopt;
  }
};

// Each test gets its own scratch directory. Runs within one test share m_Data, so saved progress
// carries over to the next run unless the test removes that directory.
class HeadlessFlowTest : public ::testing::Test {
 protected:
  // Runs the game to its end through the shell and collects its output. The paths are quoted, but
  // args is not, so the shell splits it into separate options.
  GameRun run(const std::string& args, const std::string& script = "") {
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '") +
                      GRIPDUNK_BINARY + "' --headless --data-dir '" + m_Data.string() + "' " + args;
    if (!script.empty()) {
      gametest::spit(m_Dir / "script.txt", script);
      cmd += " --script '" + (m_Dir / "script.txt").string() + "'";
    }
    // The space before the redirection matters: without it, args ending in a digit, as in
    // "--state-every 6", would make the shell read that digit as a file descriptor number.
    cmd += " >'" + (m_Dir / "out.txt").string() + "' 2>'" + (m_Dir / "err.txt").string() + "'";
    GameRun r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked with the W
    // macros.
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream out(gametest::slurp(m_Dir / "out.txt"));
    for (std::string line; std::getline(out, line);) {
      // With exceptions off, a bad line comes back as a discarded value: the test fails, but the
      // remaining lines are still read.
      json j = json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
      if (!j.is_discarded()) r.lines.push_back(j);
    }
    r.errors = gametest::slurp(m_Dir / "err.txt");
    return r;
  }
  // Reads the log that the game process writes into m_Data, so it is of use only after run(). Here
  // a malformed line throws, which ends the test as a failure.
  std::vector<json> sdkLog() const {
    std::vector<json> out;
    std::istringstream in(gametest::slurp(m_Data / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  // The frame of the index-th occurrence, counted from 0. If there is none, it records a failure
  // and returns -1 and the test goes on, so later comparisons may fail as a consequence.
  int64_t frameOf(const GameRun& r, const std::string& event, size_t index = 0) {
    auto e = r.events(event);
    if (index >= e.size()) {
      ADD_FAILURE() << "no " << event << " #" << index;
      return -1;
    }
    return e[index]["frame"].get<int64_t>();
  }

  testsupport::ScratchDir m_Dir{"flow"};
  // Built from m_Dir, so it must stay declared after it.
  fs::path m_Data = m_Dir / "data";
};

// Start the level: a press anywhere once the figures hang ready on their holds (1.57 s in).
const char* kStart = "wait 1.7\ntap 270 300\nwait 0.5\n";

TEST_F(HeadlessFlowTest, BootStartWinAndNextLevel) {
  // The 1.7 s after the win are 102 frames, past the 90 or 91 until the level completes. That
  // leaves the win popup time to open before its button is tapped, with a state printed each 6
  // frames to catch it.
  GameRun r = run("--level 2 --state-every 6",
                  std::string(kStart) + "win\nwait 1.7\ntap Button_Next\nwait 1\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;

  // Nothing before the SDK is ready; the reset the frame it is, the saved number the next.
  EXPECT_EQ(frameOf(r, "onGameReset"), 1);
  ASSERT_TRUE(r.event("onLevelLoaded"));
  EXPECT_EQ(r.event("onLevelLoaded")->at("frame"), 2);
  EXPECT_EQ(r.event("onLevelLoaded")->at("arg"), 2);
  EXPECT_EQ(r.event("onLevelAdded")->at("arg"), "Level_2");
  ASSERT_TRUE(r.stateAt(30));
  // Comparing the whole array also proves that no other popup is open.
  EXPECT_EQ(r.stateAt(30)->at("popups"), json::array({"Popup_LevelStart"}));
  EXPECT_EQ(r.stateAt(30)->at("black"), nullptr);  // faded out
  EXPECT_EQ(r.stateAt(30)->at("saved"), 2);
  EXPECT_EQ(r.stateAt(30)->at("level"), 2);
  EXPECT_EQ(r.stateAt(30)->at("levelNumber"), 2);
  EXPECT_EQ(r.stateAt(30)->at("needed"), r.stateAt(30)->at("score").at("needed"));
  EXPECT_TRUE(r.stateAt(30)->at("needed").is_number());

  // The press (fed after frame 102, seen in 103) closes the start popup over 0.3 s, then the
  // level starts.
  const int64_t started = frameOf(r, "onLevelStarted");
  // 0.3 s are 18 frames, so the level starts in frame 121; 122 is accepted too.
  EXPECT_GE(started, 103 + 18);
  EXPECT_LE(started, 103 + 19);
  EXPECT_EQ(frameOf(r, "sdk.levelStarted"), started);
  EXPECT_EQ(r.event("sdk.levelStarted")->at("arg"), 2);

  // The win ends the level 1.5 s (90 frames) later.
  const int64_t won = frameOf(r, "onGameFinished");
  const int64_t completed = frameOf(r, "onLevelCompleted");
  EXPECT_GE(completed - won, 90);
  EXPECT_LE(completed - won, 91);
  EXPECT_EQ(r.event("sdk.levelCompleted")->at("arg"), 2);
  bool winShownWithNextSaved = false;
  for (const json& s : r.states())
    if (s["frame"] > completed && s["frame"] < frameOf(r, "onGameReset", 1))
      // The won level is still the one in play: its number stays while the next is saved.
      winShownWithNextSaved |= s["popups"] == json::array({"Popup_LevelWin"}) && s["saved"] == 3 &&
                               s["level"] == 3 && s["levelNumber"] == 2;
  EXPECT_TRUE(winShownWithNextSaved);

  // The next button: fade to black, reset at full black, level 3 a frame later.
  const int64_t reset = frameOf(r, "onGameReset", 1);
  // The black value is null when there is no fade, as at frame 30 above, so one numeric value
  // between the completion and the reset proves the fade.
  bool fading = false;
  for (const json& s : r.states())
    if (s["frame"] < reset && s["frame"] > completed && s["black"].is_number()) fading = true;
  EXPECT_TRUE(fading);
  EXPECT_EQ(frameOf(r, "onLevelLoaded", 1), reset + 1);
  EXPECT_EQ(r.events("onLevelLoaded")[1]["arg"], 3);
  EXPECT_EQ(r.events("onLevelAdded")[1]["arg"], "Level_3");

  auto sdk = sdkLog();
  // Level 3 is loaded but never tapped into play, so the log ends with the completion of level 2.
  ASSERT_EQ(sdk.size(), 2u);
  EXPECT_EQ(sdk[1]["event"], "levelCompleted");
  EXPECT_EQ(sdk[1]["level"], 2);
  EXPECT_EQ(json::parse(gametest::slurp(m_Data / "prefs.json"))["LevelSaving"], 3);
}

TEST_F(HeadlessFlowTest, ALossOffersARestartOfTheSameNumber) {
  GameRun r = run("--level 2 --state-every 10",
                  std::string(kStart) + "lose\nwait 1.7\ntap Button_TapToRestart\nwait 1\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const int64_t failed = frameOf(r, "onLevelFailed");
  EXPECT_EQ(r.event("sdk.levelFailed")->at("arg"), 2);
  EXPECT_EQ(r.events("onLevelCompleted").size(), 0u);
  bool failureShown = false;
  // The saved number must still be 2 while the popup shows: a loss does not advance progress, and
  // the restart loads that same number.
  for (const json& s : r.states())
    if (s["frame"] > failed && s["frame"] < frameOf(r, "onGameReset", 1))
      failureShown |= s["popups"] == json::array({"Popup_LevelFailed"}) && s["saved"] == 2;
  EXPECT_TRUE(failureShown);
  ASSERT_EQ(r.events("onLevelLoaded").size(), 2u);
  EXPECT_EQ(r.events("onLevelLoaded")[1]["arg"], 2);
  EXPECT_EQ(r.events("onLevelAdded")[1]["arg"], "Level_2");
}

// The number of levels in the game's catalogue.
int catalogueSize() {
  const json scene =
      json::parse(gametest::slurp(std::string(GRIPDUNK_TEST_DIR) + "/../content/scene.json"));
  // Looks at the components of root objects only. If none is a LevelManager the result is 0, which
  // the caller's check for more than one level turns into a failure.
  for (const json& root : scene["objects"])
    for (const json& c : root.value("components", json::array()))
      if (c.value("type", "") == "LevelManager") return static_cast<int>(c["m_Levels"].size());
  return 0;
}

TEST_F(HeadlessFlowTest, PastTheCatalogueARestartKeepsThePickAndTheNextLevelPicksAnother) {
  const std::string script = std::string(kStart) +
                             "lose\nwait 1.7\ntap Button_TapToRestart\nwait 1\n" + kStart +
                             "win\nwait 1.7\ntap Button_Next\nwait 1\nquit\n";
  const int count = catalogueSize();
  // With a single level there would be no other one to pick after the win.
  ASSERT_GT(count, 1);
  const int past = count + 1;
  // Several seeds, since with just one the picks could agree or differ by luck.
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(seed);
    // Drops the progress saved under the previous seed, so each run starts from the same state.
    fs::remove_all(m_Data);
    GameRun r = run("--level " + std::to_string(past) + " --state-every 60 --seed " + seed, script);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto added = r.events("onLevelAdded");
    // Three levels are added: the first pick, its restart after the loss, and the one after the
    // win.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0]["arg"], added[1]["arg"]);
    EXPECT_NE(added[1]["arg"], added[2]["arg"]);
    // The level number keeps counting up although the level played is a random pick.
    EXPECT_EQ(r.events("onLevelLoaded")[2]["arg"], past + 1);
    EXPECT_NE(r.errors.find(fmt::format(
                  "Level {} is past the catalogue's {} levels; playing a random one", past, count)),
              std::string::npos);
  }
}

TEST_F(HeadlessFlowTest, TheSameSeedAndScriptRepeatExactly) {
  const std::string script = std::string(kStart) + "win\nwait 2\nquit\n";
  // A number past the catalogue makes the level a random pick, so the seed has something to
  // decide.
  const std::string past = "--level " + std::to_string(catalogueSize() + 2);
  GameRun a = run(past + " --seed 5 --state-every 7", script);
  // The win of the first run saved progress; the second must start without it to be comparable.
  fs::remove_all(m_Data);
  GameRun b = run(past + " --seed 5 --state-every 7", script);
  ASSERT_EQ(a.exitCode, 0);
  // Compares events and states alike, in order and with their exact numbers.
  EXPECT_EQ(a.lines, b.lines);
}

TEST_F(HeadlessFlowTest, BadPreferencesAndAMissingConfigurationLeaveTheGameRunning) {
  gametest::spit(m_Data / "prefs.json", "{ this is not json");
  GameRun corrupt = run("--frames 30 --state-every 30");
  EXPECT_EQ(corrupt.exitCode, 0);
  EXPECT_NE(corrupt.errors.find("Preferences file"), std::string::npos) << corrupt.errors;
  EXPECT_EQ(corrupt.event("onLevelLoaded")->at("arg"), 1);

  // The game's content without its configuration asset.
  const fs::path content = m_Dir / "content";
  fs::copy(GRIPDUNK_CONTENT_DIR, content, fs::copy_options::recursive);
  fs::remove(content / "config.json");
  // The script has no quit, so --frames ends the run. 180 frames are 3 s, enough for the 2.2 s the
  // script takes.
  GameRun noConfig = run("--frames 180 --state-every 60 --content '" + content.string() + "'",
                         std::string(kStart));
  EXPECT_EQ(noConfig.exitCode, 0) << noConfig.errors;
  EXPECT_NE(noConfig.errors.find(
                "[SingletonDataAsset] Something is wrong. Can't find the object - GameConfig. "
                "Make sure it's on the Resources folder."),
            std::string::npos);
  EXPECT_TRUE(noConfig.event("onLevelStarted"));  // popups fall back to the default fade times
}

TEST_F(HeadlessFlowTest, ScriptErrorsNameTheLine) {
  GameRun bad = run("", "wait 1\njump 3\n");
  // Any non-zero code will do here, while the commands below that fail as they are carried out
  // must give exactly 1.
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.errors.find("script.txt:2: unknown command \"jump\""), std::string::npos)
      << bad.errors;

  GameRun early = run("", "# too soon: nothing is loaded yet\nwin\n");
  EXPECT_EQ(early.exitCode, 1);
  EXPECT_NE(early.errors.find("script.txt:2: no level is loaded"), std::string::npos)
      << early.errors;

  // After 1 s the level is loaded, but the win popup that holds this button is not open.
  GameRun missing = run("", "wait 1\ntap Button_Next\n");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("script.txt:2: no active UI object named \"Button_Next\""),
            std::string::npos)
      << missing.errors;
}

TEST_F(HeadlessFlowTest, APopupCommandOpensThatPopupByItsClassAndRefusesOtherNames) {
  // There is neither a quit nor a frame limit: the run has to end by itself once the script is
  // done.
  GameRun r = run("--state-every 30", "wait 1\npopup Popup_LevelFailedWithContinue\nwait 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_FALSE(r.states().empty());
  const json last = r.states().back();
  // Searched for rather than compared as a whole, because other popups may be open at the same
  // time.
  EXPECT_NE(
      std::find(last["popups"].begin(), last["popups"].end(), "Popup_LevelFailedWithContinue"),
      last["popups"].end())
      << last.dump();
  // An unknown name, a popup name that cannot be opened and a class that is no popup must all be
  // refused with the same message.
  for (const char* name : {"Popup_Nope", "PopupBase", "GameManager"}) {
    GameRun bad = run("", std::string("wait 1\npopup ") + name + "\n");
    EXPECT_EQ(bad.exitCode, 1) << name;
    EXPECT_NE(bad.errors.find(std::string("script.txt:2: no popup of class \"") + name + "\""),
              std::string::npos)
        << bad.errors;
  }
  EXPECT_NE(run("", "popup\n").errors.find("script.txt:1: popup expects the class name of a popup"),
            std::string::npos);
}

}  // namespace
