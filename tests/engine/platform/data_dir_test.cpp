/*
 * Checks how the data directory is chosen and when it is created. A directory given to set() wins,
 * then an absolute XDG value, then the home directory, then a relative fallback. The choice is
 * process-wide and is resolved and created by path(), so the tests that change it end with
 * reset().
 */
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/platform/scratch.h"
#include "tests/support/engine_fixture.h"

using engine::DataDir;

using DataDirLocation = testsupport::EngineTest;

TEST_F(DataDirLocation, DefaultLocationFollowsXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty XDG value counts as unset. With neither value set, the result is relative and so
  // depends on the working directory.
  const Case cases[] = {
      {"/x/share", "/home/u", "/x/share/gripdunk"},
      {nullptr, "/home/u", "/home/u/.local/share/gripdunk"},
      {"", "/home/u", "/home/u/.local/share/gripdunk"},
      {"relative/share", "/home/u",
       "/home/u/.local/share/gripdunk"},  // relative XDG values are ignored
      {nullptr, nullptr, "gripdunk-data"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataDir::resolveDefault(c.xdg, c.home), std::filesystem::path(c.expected))
        << "xdg=" << (c.xdg ? c.xdg : "(unset)") << " home=" << (c.home ? c.home : "(unset)");
}

TEST_F(DataDirLocation, EnvironmentOverrideAndCreationOnFirstUse) {
  const std::filesystem::path root = scratch::makeTempDir();
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the text getenv returned. Afterwards the old pointer only
  // tells whether the variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);

  DataDir::reset();
  // reset() alone creates nothing; the path() call below does.
  EXPECT_FALSE(std::filesystem::exists(root / "xdg"));
  EXPECT_EQ(DataDir::path(), root / "xdg" / "gripdunk");
  EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "gripdunk"));

  // --data-dir wins over the environment and is created too, however deep.
  const uint64_t gen = DataDir::generation();
  DataDir::set(root / "a" / "b");
  EXPECT_GT(DataDir::generation(), gen);
  EXPECT_EQ(DataDir::path(), root / "a" / "b");
  EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));

  DataDir::set({});  // empty: back to the default
  EXPECT_EQ(DataDir::path(), root / "xdg" / "gripdunk");

  // A variable that was unset must be removed again, not left as an empty string.
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  DataDir::reset();
  std::filesystem::remove_all(root);
}

TEST_F(DataDirLocation, UncreatableDirectoryIsLoggedNotFatal) {
  const std::filesystem::path root = scratch::makeTempDir();
  // A regular file in the parent's place makes creating the subdirectory fail, whatever the user's
  // permissions.
  scratch::spit(root / "file", "x");
  scratch::LogCapture log;
  DataDir::set(root / "file" / "sub");
  EXPECT_EQ(DataDir::path(), root / "file" / "sub");
  EXPECT_EQ(log.at(engine::LogLevel::Error).size(), 1u);
  DataDir::path();  // resolved once: no second line
  EXPECT_EQ(log.at(engine::LogLevel::Error).size(), 1u);
  DataDir::reset();
  std::filesystem::remove_all(root);
}
