// scripts/check-layers on a made-up source tree: each rule catches its include, and only that.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the script with root as its argument. stderr is merged into the output, so a message is
// found whichever stream it went to, and the quotes keep paths with spaces whole.
testsupport::CommandRun checkLayers(const fs::path& root) {
  const std::string script = std::string(GRIPDUNK_TEST_DIR) + "/../scripts/check-layers";
  const std::string command = "'" + script + "' '" + root.string() + "' 2>&1";
  return testsupport::runCommand(command);
}

// Builds a small tree of permitted includes for each test, so a failure after adding one file is
// due to that file.
class CheckLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test runs apart. Tests in one process share the path, hence
    // the removal before filling it.
    m_Root = fs::temp_directory_path() / ("gd_layers_" + std::to_string(::getpid()));
    fs::remove_all(m_Root);
    // What is allowed everywhere.
    testsupport::spit(m_Root / "engine/core/a.cpp",
                      "#include \"engine/core/a.h\"\n#include <SDL.h>\n#include <fstream>\n");
    testsupport::spit(m_Root / "game/b.cpp",
                      "#include \"engine/core/a.h\"\n#include \"game/b.h\"\n#include <vector>\n"
                      "// #include <SDL.h> in a comment is no include\n");
    // The game's folders: down the order and within a folder.
    testsupport::spit(m_Root / "game/ui/d.cpp",
                      "#include \"game/ui/d.h\"\n#include \"game/ball/ball.h\"\n"
                      "#include \"game/core/level.h\"\n");
    testsupport::spit(m_Root / "game/boot.cpp", "#include \"game/automation/script.h\"\n");
    testsupport::spit(m_Root / "app/c.cpp",
                      "#include \"engine/window/window.h\"\n#include \"game/boot.h\"\n");
  }
  void TearDown() override { fs::remove_all(m_Root); }
  fs::path m_Root;
};

TEST_F(CheckLayersTest, EachRuleCatchesItsIncludeAndACleanTreePasses) {
  // Must pass first: without a clean baseline, an exit code of 1 below would prove nothing about
  // the added include.
  testsupport::CommandRun clean = checkLayers(m_Root);
  EXPECT_EQ(clean.exitCode, 0) << clean.output;

  struct Case {
    const char* file;
    const char* include;
  };
  // Paths matter as much as includes: <SDL.h> is refused in game and app, while the fixture's
  // engine file may use it. The spaced "  #  include" is still a valid directive, and a folder
  // missing from the order is refused both as includer and as included.
  const Case cases[] = {
      {"engine/x.h", "#include \"game/core/level.h\""},
      {"engine/x.cpp", "  #  include \"app/runner.h\""},
      {"game/x.cpp", "#include <SDL.h>"},
      {"game/x.cpp", "#include <SDL2/SDL_events.h>"},
      {"game/x.h", "#include <GLES3/gl3.h>"},
      {"game/x.h", "#include <EGL/egl.h>"},
      {"game/x.cpp", "#include <btBulletDynamicsCommon.h>"},
      {"game/x.cpp", "#include <BulletCollision/CollisionShapes/btBoxShape.h>"},
      {"game/x.cpp", "#include <LinearMath/btVector3.h>"},
      {"game/x.cpp", "#include <fstream>"},
      {"game/x.h", "#include <filesystem>"},
      {"game/x.cpp", "#include <stb_image.h>"},
      {"game/core/x.cpp", "#include \"game/ui/popup_base.h\""},
      {"game/ball/x.h", "#include \"game/presentation/camera_manager.h\""},
      {"game/ui/x.cpp", "#include \"game/automation/script.h\""},
      {"game/unlisted/x.cpp", "#include \"game/core/level.h\""},
      {"game/core/x.cpp", "#include \"game/unlisted/y.h\""},
      {"app/x.cpp", "#include <SDL.h>"},
      {"app/x.cpp", "#include <GLES3/gl3.h>"},
  };
  for (const Case& c : cases) {
    testsupport::spit(m_Root / c.file, std::string(c.include) + "\n");
    testsupport::CommandRun bad = checkLayers(m_Root);
    EXPECT_EQ(bad.exitCode, 1) << c.file << ": " << c.include << "\n" << bad.output;
    // The include is the first line written, so game/x.h, for example, must be reported as
    // "game/x.h:1:".
    EXPECT_NE(bad.output.find(std::string(c.file) + ":1:"), std::string::npos) << bad.output;
    // Leaves the tree clean for the next case; otherwise an earlier violation could supply the
    // exit code of 1.
    fs::remove(m_Root / c.file);
  }
}

TEST_F(CheckLayersTest, TheRepositoryKeepsItsLayers) {
  // parent_path() gives the repository root only while GRIPDUNK_TEST_DIR has no trailing slash;
  // with one, it would give the tests folder itself.
  testsupport::CommandRun repo = checkLayers(fs::path(GRIPDUNK_TEST_DIR).parent_path());
  EXPECT_EQ(repo.exitCode, 0) << repo.output;
}

}  // namespace
