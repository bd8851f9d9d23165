#include "engine/platform/install_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::InstallDir;

// The content sits in share/gripdunk beside the executable's folder, whatever that folder is.
TEST(InstallDir, ContentIsTheShareFolderBesideTheExecutable) {
  struct Case {
    const char* exeDir;
    const char* share;
  };
  const Case cases[] = {
      {"/usr/games", "/usr/share/gripdunk"},
      {"/usr/local/bin", "/usr/local/share/gripdunk"},
      {"/opt/gripdunk/bin/", "/opt/gripdunk/share/gripdunk"},
      {"/home/u/src/build/release/app", "/home/u/src/build/release/share/gripdunk"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InstallDir::shareDirFor(c.exeDir), std::filesystem::path(c.share)) << c.exeDir;
}

// This test runs from the build tree, whose share/gripdunk leads to the source's content. A
// wasm build has no executable path: its page preloads the content instead.
#if !defined(__EMSCRIPTEN__)
TEST(InstallDir, TheBuildTreeHasTheInstalledLayout) {
  const std::filesystem::path exe = InstallDir::executableDir();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(exe.is_absolute());
  EXPECT_TRUE(std::filesystem::equivalent(InstallDir::contentDir(), GRIPDUNK_CONTENT_DIR))
      << InstallDir::contentDir();
}
#endif
