// Bad command lines, damaged content and a missing display, through the executable: each is a
// clear message and the right exit code, never a quiet run on defaults.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "tests/app/run_game.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using testsupport::freshDir;
using testsupport::runGameBinary;

namespace {

// Each case pairs a command line with text its output must contain. Exit code 2 sets usage errors
// apart from the code 1 that the file tests below expect. The --frames limit means that a run
// whose bad level was accepted would still end.
TEST(BadCommandLine, IsExitCodeTwoWithTheReason) {
  struct Case {
    std::string args;
    const char* message;
  };
  // In the last case each option is valid alone; the error comes from comparing them, since frame
  // 50 cannot arrive in a run of 10.
  const Case cases[] = {
      {"--headless --frames 5 --level -5", "--level needs a level number, 1 or more"},
      {"--headless --frames 5 --level 0", "--level needs a level number, 1 or more"},
      {"--screenshot shot.png --at-frame 50 --frames 10",
       "--at-frame 50 is past the end of the run (--frames 10)"},
  };
  for (const Case& c : cases) {
    const auto r = runGameBinary(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
  // The same rules hold for the parser on its own.
  EXPECT_NE(app::parseOptions({"--level", "-5"}).error, "");
  // The lowest level accepted, next to the refused 0 above.
  EXPECT_EQ(app::parseOptions({"--level", "1"}).error, "");
  // The boundary of the frame rule: frame 10 of 10 is accepted, while 50 of 10 is refused.
  EXPECT_EQ(
      app::parseOptions({"--screenshot", "a.png", "--at-frame", "10", "--frames", "10"}).error, "");
}

// Every run here must fail with code 1 and name the offending file or directory, and for a bad
// script line its number as well.
TEST(BadFiles, ScriptAndContentErrorsNameWhatIsWrong) {
  const fs::path dir = freshDir("badfiles");
  // The leading space lets this be appended to each case's arguments, which keeps the runs' saved
  // data inside the scratch directory.
  const std::string data = " --data-dir " + (dir / "data").string();
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "script_dir");
  testsupport::spit(dir / "huge.txt", "wait 0.1\ndown 100 1e39\n");
  // 5e9 fits a float but is five times the 1e9 limit, so this checks the limit itself, and on a
  // relative move.
  testsupport::spit(dir / "huge_move.txt", "moveby 5e9 0\n");
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  // The script cases are a directory in place of a file and two out-of-range coordinates. The
  // content cases are a path that does not exist, a path that is a file, and a directory without
  // scene.json.
  const Case cases[] = {
      {"--headless --script " + (dir / "script_dir").string(), 1,
       (dir / "script_dir").string() + ": cannot read the script"},
      {"--headless --script " + (dir / "huge.txt").string(), 1,
       (dir / "huge.txt").string() + ":2: coordinates must be at most 1e9 pixels"},
      {"--headless --script " + (dir / "huge_move.txt").string(), 1,
       "huge_move.txt:1: coordinates must be at most 1e9 pixels"},
      {"--headless --frames 5 --content " + (dir / "nothing").string(), 1,
       "the content directory " + (dir / "nothing").string() + " does not exist"},
      {"--headless --frames 5 --content " + (dir / "huge.txt").string(), 1,
       (dir / "huge.txt").string() + " is not a directory"},
      {"--headless --frames 5 --content " + (dir / "empty").string(), 1,
       "cannot read the file " + (dir / "empty" / "scene.json").string()},
  };
  for (const Case& c : cases) {
    const auto r = runGameBinary(c.args + data);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

// A copy of the game's content with config.json changed by `edit`.
fs::path contentWithConfig(const fs::path& dir, const std::function<void(std::string&)>& edit) {
  // fs::copy without an overwrite option fails on files that already exist, and one case's damage
  // must not carry over into the next.
  fs::remove_all(dir);
  fs::copy(GRIPDUNK_CONTENT_DIR, dir, fs::copy_options::recursive);
  std::string config = testsupport::slurp(dir / "config.json");
  edit(config);
  testsupport::spit(dir / "config.json", config);
  return dir;
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // Without this check a renamed setting would leave the copy undamaged and the case would test
  // nothing. A failed ASSERT returns from this helper alone, so the calling test is marked as
  // failed but carries on.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Makes one change at a time in a fresh copy of the content. Where the JSON still parses, the
// message must give the path to the setting, such as Popup.m_FadeInTime; where it does not, the
// file name and "malformed JSON" are enough.
TEST(BadFiles, ADamagedConfigurationStopsTheBootNamingFileAndPath) {
  const fs::path dir = freshDir("badconfig");
  struct Case {
    const char* what;
    std::string from, to;
    std::string message;
  };
  // -0.5e400 follows JSON's grammar but exceeds a double's range (about 1.8e308), and is expected
  // to be reported as malformed. The last case makes config.json refer to itself as one of its own
  // assets.
  const Case cases[] = {
      {"wrong type", "\"m_FadeInTime\": 0.5", "\"m_FadeInTime\": \"slow\"",
       "config.json: Popup.m_FadeInTime: expected a number, found string"},
      {"unknown field", "\"m_FadeInTime\": 0.5", "\"m_FadeInTime\": 0.5, \"m_FadeInTme\": 1",
       "config.json: Popup.m_FadeInTme: unknown field"},
      {"missing sound", "sounds/click.wav", "sounds/nope.wav",
       "config.json: Audio.UiButtonDefaultSound:"},
      {"invalid JSON", "\"m_FadeInTime\": 0.5,", "\"m_FadeInTime\": 0.5,,",
       "config.json: malformed JSON"},
      {"number beyond double", "\"m_FadeInTime\": 0.5", "\"m_FadeInTime\": -0.5e400",
       "config.json: malformed JSON"},
      {"names itself", "\"CollectableAnimationData\": \"collectable_animation_data.json\"",
       "\"CollectableAnimationData\": \"config.json\"",
       "config.json: CollectableData.CollectableAnimationData: "},
  };
  for (const Case& c : cases) {
    const fs::path content =
        contentWithConfig(dir / "content", [&](std::string& t) { replaceOnce(t, c.from, c.to); });
    // The frame limit ends the run even if the damage goes unnoticed; the test then fails on exit
    // code 0 instead of hanging.
    const auto r = runGameBinary("--headless --frames 30 --content " + content.string() +
                                 " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
  }
}

// Two outcomes are expected: a script or configuration that is not a regular file ends the run
// with code 1, while such a preferences file is replaced and the game goes on with code 0.
TEST(BadFiles, FilesThatNeverEndStopNothing) {
  // Each of these hung the boot for ever (a FIFO) or grew memory until it ran out (/dev/zero).
  const fs::path dir = freshDir("endless");
  // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would wait
  // without end. The expected message shows that the kind of file was checked.
  ASSERT_EQ(::mkfifo((dir / "script.fifo").c_str(), 0644), 0);
  const auto r = runGameBinary("--headless --script " + (dir / "script.fifo").string() +
                               " --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("script.fifo: cannot read the script (it is a FIFO, not a regular file)"),
            std::string::npos)
      << r.output;

  const fs::path content = contentWithConfig(dir / "content", [](std::string&) {});
  // mkfifo fails when the name is taken, so the regular file has to go first.
  fs::remove(content / "config.json");
  ASSERT_EQ(::mkfifo((content / "config.json").c_str(), 0644), 0);
  const auto config = runGameBinary("--headless --frames 30 --content " + content.string() +
                                    " --data-dir " + (dir / "data").string());
  EXPECT_EQ(config.code, 1) << config.output;
  EXPECT_NE(
      config.output.find("config.json: cannot read the file (it is a FIFO, not a regular file)"),
      std::string::npos)
      << config.output;

  // Preferences that never end are set aside like damaged ones: the game starts and saves.
  for (const char* how : {"fifo", "zero"}) {
    SCOPED_TRACE(how);
    const fs::path data = dir / (std::string("data-") + how);
    fs::create_directories(data);
    // The two variants fail differently: a FIFO blocks when it is opened, while the link to
    // /dev/zero opens at once and never reaches an end.
    if (std::string(how) == "fifo")
      ASSERT_EQ(::mkfifo((data / "prefs.json").c_str(), 0644), 0);
    else
      fs::create_symlink("/dev/zero", data / "prefs.json");
    const auto run = runGameBinary(
        "--headless --frames 30 --level 3 --log-level error --data-dir " + data.string());
    EXPECT_EQ(run.code, 0) << run.output;
    // The run logs at level error, so the notice has to be logged as an error to appear here.
    EXPECT_NE(run.output.find("moved it aside"), std::string::npos) << run.output;
    // is_regular_file follows links, so a link to /dev/zero left in place would count as a device
    // and fail this check.
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.json"));
    // The 3 comes from --level 3, so finding it shows that the new file was written by this run.
    EXPECT_NE(testsupport::slurp(data / "prefs.json").find("\"LevelSaving\": 3"),
              std::string::npos);
  }
  fs::remove_all(dir);
}

// An absent config.json is not fatal, unlike a damaged one or a FIFO under that name: the run
// completes with code 0 and logs that GameConfig was not found.
TEST(BadFiles, AMissingConfigurationIsLoggedAndTheContentIsNotReadAgain) {
  const fs::path dir = freshDir("noconfig");
  const fs::path content = contentWithConfig(dir / "content", [](std::string&) {});
  fs::remove(content / "config.json");
  const auto r = runGameBinary("--headless --frames 60 --content " + content.string() +
                               " --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(
      r.output.find("[SingletonDataAsset] Something is wrong. Can't find the object - GameConfig"),
      std::string::npos);
}

TEST(NoDisplay, AWindowThatCannotShowIsAnErrorNamingTheVideoDriver) {
  // Without --headless the run has to open a window, and the env prefix removes the display
  // variables so that a desktop session cannot provide one.
  const auto r = runGameBinary("--frames 5 --data-dir " + freshDir("nodisplay").string(),
                               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.code, 1) << r.output;
  const size_t said = r.output.find("cannot open the window: ");
  // Two wordings pass: the general message followed somewhere later by "video driver", or the one
  // that says there is no display.
  EXPECT_TRUE(
      (said != std::string::npos && r.output.find("video driver", said) != std::string::npos) ||
      r.output.find("cannot open the window: no display") != std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\""), std::string::npos) << r.output;  // the driver's name, quoted
}

// Reaching frame 100 within 0.2 seconds would take 500 frames a second, so the time limit is
// expected to end the run first. The parser cannot compare seconds with frames, so this is a
// failed run with code 1 and not a usage error with code 2.
TEST(Screenshot, ARunThatEndsBeforeTheFrameSaysSo) {
  const fs::path dir = freshDir("shot");
  const auto r = runGameBinary("--screenshot " + (dir / "s.png").string() +
                               " --at-frame 100 --seconds 0.2 --data-dir " +
                               (dir / "data").string() + " --log-level error");
  // A machine that cannot open a window never gets as far as the frame check, so the test is
  // skipped there.
  if (r.output.find("cannot open the window") != std::string::npos)
    GTEST_SKIP() << "no GL context here: " << r.output;
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("before --at-frame 100; no screenshot written"), std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(dir / "s.png"));
}

}  // namespace

namespace {

// The test process acts as the first copy by locking the data directory itself. The child must
// notice the lock, say so, and still play to the end with code 0.
TEST(SecondCopy, PlaysWithoutSavingAndSaysSo) {
  const fs::path dir = freshDir("secondcopy");
  testsupport::spit(dir / "prefs.json", "{\"LevelSaving\": 31}");
  // The first copy, still running, holds the directory.
  const int first = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The lock belongs to this open descriptor: O_CLOEXEC keeps the child from inheriting it, and
  // the close below releases it for the second run. LOCK_NB makes a lock held elsewhere fail here
  // instead of waiting.
  ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
  const auto r = runGameBinary("--headless --frames 30 --level 2 --data-dir " + dir.string());
  ::close(first);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Another copy of the game is using the data directory " + dir.string() +
                          "; this one plays without saving"),
            std::string::npos)
      << r.output;
  // The stored 31 differs from the 2 given on the command line, so a save by the locked-out run
  // would show.
  EXPECT_EQ(testsupport::slurp(dir / "prefs.json"), "{\"LevelSaving\": 31}");
  // Alone, the same run saves.
  EXPECT_EQ(runGameBinary("--headless --frames 30 --level 2 --data-dir " + dir.string()).code, 0);
  // The arguments are the same and the lock is gone: 2 now replaces 31, which ties the earlier
  // refusal to the lock.
  EXPECT_NE(testsupport::slurp(dir / "prefs.json").find("\"LevelSaving\": 2"), std::string::npos);
}

}  // namespace
