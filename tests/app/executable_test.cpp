// The executable's command-line contract, run as a child process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/run_game.h"

namespace {

using Result = testsupport::GameRun;

Result runGame(const std::string& args) { return testsupport::runGameBinary(args); }

// The process id keeps test processes that run at the same time apart. Within one process each
// call returns the same directory, so the tests here share its saved data.
std::string scratchDir() {
  auto d = std::filesystem::temp_directory_path() / ("gd_exe_" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d.string();
}

TEST(Executable, HeadlessRunsTheGivenFramesAndExitsCleanly) {
  Result r = runGame("--headless --frames 120 --log-level error --data-dir " + scratchDir());
  EXPECT_EQ(r.code, 0) << r.output;
}

// Asking for help is a success with code 0, while an unknown option, a value that is not a number
// and a headless run without an end are usage errors with code 2.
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
  // A leftover picture would pass the checks below even if this run wrote nothing.
  std::filesystem::remove(png);
  Result r =
      runGame("--screenshot " + png + " --at-frame 3 --log-level error --data-dir " + scratchDir());
  // Just the lack of a window skips the test; other failures go on to the assertion below.
  if (r.code != 0 && r.output.find("cannot open the window") != std::string::npos)
    GTEST_SKIP() << "no GL context here: " << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  FILE* f = std::fopen(png.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  const unsigned char expected[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Compares the signature alone, so it proves the file's format and not what the picture shows.
  EXPECT_EQ(std::memcmp(sig, expected, 8), 0);
}

// The run must fail with code 1 and leave each node as it was, checked by comparing its lstat
// results from before and after.
TEST(Executable, AScreenshotOntoADeviceOrAFifoIsRefusedAndTheNodeIsUntouched) {
  // A node like /dev/null (1:3) made here, so a fault replaces this copy and not the machine's;
  // making one needs root, a FIFO does not.
  const std::string dir = scratchDir() + "/nodes";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::vector<std::string> nodes = {dir + "/fifo"};
  ASSERT_EQ(::mkfifo(nodes[0].c_str(), 0644), 0);
  // When mknod is not permitted, the loop covers the FIFO alone.
  if (::mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    nodes.push_back(dir + "/null");
  for (const std::string& node : nodes) {
    SCOPED_TRACE(node);
    struct stat before {};
    ASSERT_EQ(::lstat(node.c_str(), &before), 0);
    Result r = runGame("--screenshot " + node + " --at-frame 2 --log-level error --data-dir " +
                       scratchDir());
    if (r.code != 0 && r.output.find("cannot open the window") != std::string::npos)
      GTEST_SKIP() << "no GL context here: " << r.output;
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
    struct stat after {};
    ASSERT_EQ(::lstat(node.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    // A file renamed over the node would have a different inode number, even if its mode were the
    // same.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  // The directory must hold exactly the nodes made above, one or two of them, so a temporary file
  // left beside them fails the test.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}),
            static_cast<long>(nodes.size()));
  std::filesystem::remove_all(dir);
}

}  // namespace
