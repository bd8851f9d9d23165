// The executable's command-line contract, run as a child process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/app/run_game.h"

namespace {

using Result = testsupport::GameRun;

Result runGame(const std::string& args) { return testsupport::runGameBinary(args); }

// The directory is shared by the tests of one process and is not emptied between calls, so saved
// data and files from an earlier call are still there.
std::string scratchDir() {
  auto d = std::filesystem::temp_directory_path() / ("gd_exe_" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d.string();
}

TEST(Executable, HeadlessRunsTheGivenFramesAndExitsCleanly) {
  // A headless run needs a limit such as --frames; without one the arguments are rejected, as the
  // next test checks.
  Result r = runGame("--headless --frames 120 --log-level error --data-dir " + scratchDir());
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Executable, HelpAndBadArguments) {
  Result help = runGame("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  EXPECT_NE(help.output.find("--state-every"), std::string::npos);
  Result bad = runGame("--frobnicate");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.output.find("unknown option --frobnicate"), std::string::npos) << bad.output;
  EXPECT_EQ(runGame("--frames x").code, 2);
  EXPECT_EQ(runGame("--headless").code, 2);  // would never stop
}

TEST(Executable, ScreenshotWritesAPng) {
  const std::string png = scratchDir() + "/shot.png";
  // The scratch directory may still hold an older picture, which would satisfy the checks below
  // even if this run wrote nothing.
  std::filesystem::remove(png);
  Result r = runGame("--screenshot " + png + " --at-frame 3 --log-level error --data-dir " + scratchDir());
  // Only a window that cannot open skips the test; other failures reach the assertion below.
  if (r.code != 0 && r.output.find("cannot open the window") != std::string::npos)
    GTEST_SKIP() << "no GL context here: " << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  FILE* f = std::fopen(png.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  // A shorter file fails here, and the comparison below still reads defined bytes because the
  // buffer starts zeroed.
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  const unsigned char expected[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_EQ(std::memcmp(sig, expected, 8), 0);
}

}  // namespace
