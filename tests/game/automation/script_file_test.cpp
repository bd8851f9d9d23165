// Loading script files and naming keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/automation/script.h"
#include "tests/game/game_fixture.h"
#include "tests/support/files.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

TEST(ScriptFile, LoadsAFileAndRefusesWhatIsNoScriptFile) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("gd_script_" + std::to_string(::getpid()));
  // A run that stopped at a failed assertion never reaches the removal at the end, so leftovers
  // under a reused process id are cleared first.
  fs::remove_all(dir);
  testsupport::spit(dir / "ok.txt", "wait 1\nkey Space\n");
  // The folder is named like a script, so the extension cannot tell it apart from a file.
  fs::create_directories(dir / "folder.txt");

  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(Script::load((dir / "ok.txt").string(), commands, error)) << error;
  // This has to stop the test on failure, because the next check indexes the second command.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].key, engine::Key::Space);

  // A folder is refused, not read as an empty script that runs and "succeeds" at once.
  const std::string folder = (dir / "folder.txt").string();
  EXPECT_FALSE(Script::load(folder, commands, error));
  EXPECT_EQ(error, folder + ": cannot read the script (it is a directory, not a regular file)");
  const std::string missing = (dir / "missing.txt").string();
  EXPECT_FALSE(Script::load(missing, commands, error));
  EXPECT_EQ(error, missing + ": cannot read the script");
  fs::remove_all(dir);
}

TEST(ScriptFile, KeyNames) {
  struct Case {
    const char* name;
    // No value means that the name stands for no key.
    std::optional<engine::Key> key;
  };
  // Letter case does not matter, "enter" and "return" share one key, while "back" and "backspace"
  // are two. "spacebar" finds nothing although it begins with "space": the whole name must match.
  const Case cases[] = {{"a", engine::Key::A},
                        {"Z", engine::Key::Z},
                        {"7", engine::Key::Num7},
                        {"space", engine::Key::Space},
                        {"ESCAPE", engine::Key::Escape},
                        {"enter", engine::Key::Return},
                        {"return", engine::Key::Return},
                        {"tab", engine::Key::Tab},
                        {"backspace", engine::Key::Backspace},
                        {"left", engine::Key::Left},
                        {"up", engine::Key::Up},
                        {"back", engine::Key::Back},
                        {"f1", std::nullopt},
                        {"", std::nullopt},
                        {"?", std::nullopt},
                        {"spacebar", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(Script::keycode(c.name), c.key) << c.name;
}

}  // namespace

namespace {

class ScriptBot : public gametest::GameTest {};

// The bot's commands: a pause and a resume, and a newcomer's pace that stays for the run.
TEST_F(ScriptBot, CommandsPauseResumeAndSetThePace) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // No argument, an unknown one, one too many, and a capital letter: unlike key names, these words
  // are case-sensitive.
  for (const char* text : {"bot", "bot fast", "bot on off", "bot Newcomer"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Script::parse(text, "s", commands, error));
    EXPECT_NE(error.find("bot expects on, off or newcomer"), std::string::npos) << error;
  }
  struct Case {
    const char* text;
    // Two independent flags: after "bot newcomer" then "bot off" both are true.
    bool off, newcomer;
  };
  const Case cases[] = {
      {"bot off\n", true, false},
      {"bot off\nbot on\n", false, false},
      {"bot off\nbot newcomer\n", false, true},  // it plays again, at the newcomer's pace
      {"bot newcomer\nbot off\n", true, true},   // resting keeps the pace for later
      {"bot newcomer\nbot on\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The list is shared by the cases, so commands of the previous one must not linger.
    commands.clear();
    ASSERT_TRUE(Script::parse(c.text, "s", commands, error)) << error;
    ScriptRunner runner(commands, "s");
    // A single step carries out both lines of a case, as bot commands do not make the script wait.
    runner.step();
    EXPECT_EQ(runner.botOff(), c.off);
    EXPECT_EQ(runner.botNewcomer(), c.newcomer);
  }
}

}  // namespace
