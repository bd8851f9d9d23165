/*
 * Checks where the analytics log ends up: in the XDG state home by default, or beside the
 * preferences when a data directory was chosen. The fixture points both XDG homes at a scratch
 * folder and resets DataDir so that the new values are used. Each fixture test then raises an
 * analytics event and looks at the old and the new log path, some after planting a log in one or
 * both.
 */
#include "engine/platform/state_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/analytics.h"
#include "tests/engine/platform/scratch.h"
#include "tests/support/engine_fixture.h"

using engine::Analytics;
using engine::DataDir;
using engine::StateDir;
namespace fs = std::filesystem;

namespace {

// The data and state homes of the XDG rules pointed at a scratch folder, and put back after.
class StateDirTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_Root = scratch::makeTempDir();
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME"}) {
      // The old value is recorded before the setenv calls below overwrite it. The flag keeps
      // "unset" apart from "set but empty", which need different calls to restore.
      const char* v = std::getenv(name);
      m_Saved.push_back({name, v != nullptr, v ? v : ""});
    }
    setenv("XDG_DATA_HOME", (m_Root / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (m_Root / "state").c_str(), 1);
    // This has to follow the setenv calls, or the next lookup could still use a directory worked
    // out from the old environment.
    DataDir::reset();
  }
  void TearDown() override {
    for (const Saved& s : m_Saved) {
      if (s.had)
        setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        unsetenv(s.name.c_str());
    }
    // Reset once the variables are back, so that no later test inherits a path inside the folder
    // removed next.
    DataDir::reset();
    fs::remove_all(m_Root);
    EngineTest::TearDown();
  }
  fs::path oldLog() const { return m_Root / "data" / "gripdunk" / "analytics.jsonl"; }
  fs::path newLog() const { return m_Root / "state" / "gripdunk" / "analytics.jsonl"; }

  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> m_Saved;
  fs::path m_Root;
};

}  // namespace

// An empty or relative XDG value counts as unset, as the XDG rules ask, and falls back to
// .local/state under the home. With no home either, the result is a relative folder name.
TEST(StateDirLocation, DefaultLocationFollowsXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/state", "/home/u", "/x/state/gripdunk"},
      {nullptr, "/home/u", "/home/u/.local/state/gripdunk"},
      {"", "/home/u", "/home/u/.local/state/gripdunk"},
      {"relative/state", "/home/u", "/home/u/.local/state/gripdunk"},
      {nullptr, nullptr, "gripdunk-state"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StateDir::resolveDefault(c.xdg, c.home), fs::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)");
}

TEST_F(StateDirTest, LevelNotificationsGoToTheStateDirectoryPrefsStayInTheDataDirectory) {
  Analytics::instance().levelStarted(3);
  const std::string log = scratch::slurp(newLog());
  EXPECT_NE(log.find("\"level\":3"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(oldLog()));
  EXPECT_EQ(DataDir::path(), m_Root / "data" / "gripdunk");
}

// A player's log from before the move keeps its history: moved once, then appended to.
TEST_F(StateDirTest, AnOldDataDirectoryLogIsMovedAndKept) {
  fs::create_directories(oldLog().parent_path());
  scratch::spit(oldLog(), "{\"event\":\"levelStarted\",\"level\":1}\n");
  Analytics::instance().levelCompleted(1);
  EXPECT_FALSE(fs::exists(oldLog()));
  const std::string log = scratch::slurp(newLog());
  // Position 0 means the old line is still first, so the new event was appended after it.
  EXPECT_EQ(log.find("{\"event\":\"levelStarted\",\"level\":1}\n"), 0u) << log;
  EXPECT_NE(log.find("levelCompleted"), std::string::npos) << log;
}

// Both exist (an older version ran again after the move): neither is touched but by appending.
TEST_F(StateDirTest, WithLogsInBothPlacesTheOldOneIsLeftAlone) {
  fs::create_directories(oldLog().parent_path());
  fs::create_directories(newLog().parent_path());
  scratch::spit(oldLog(), "old\n");
  scratch::spit(newLog(), "new\n");
  Analytics::instance().levelFailed(2);
  EXPECT_EQ(scratch::slurp(oldLog()), "old\n");
  EXPECT_EQ(scratch::slurp(newLog()).rfind("new\n", 0), 0u);
  EXPECT_NE(scratch::slurp(newLog()).find("levelFailed"), std::string::npos);
}

TEST_F(StateDirTest, WithDataDirTheLogStaysInThatDirectory) {
  // An explicit directory outranks XDG_STATE_HOME, although the fixture has set that variable too.
  DataDir::set(m_Root / "chosen");
  Analytics::instance().levelStarted(1);
  EXPECT_TRUE(fs::exists(m_Root / "chosen" / "analytics.jsonl"));
  EXPECT_FALSE(fs::exists(newLog()));
}
