/*
 * Drives the level catalogue directly through GameManager's static events and checks which
 * template becomes the current level. catalogue() writes numbered templates and loads a scene that
 * lists them, load() raises the reset and then a level number, and the tests read the outcome back
 * through LevelManager::Instance(). The level number comes from the test, not from the stored
 * progress. Handlers that a test adds to the static events capture its locals, so they have to be
 * removed by token before it returns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

class LevelManagerTest : public gametest::GameTest {
 protected:
  // A catalogue of `count` templates, level_1 ... level_count, each placed off the origin.
  void catalogue(int count) {
    std::string refs;
    for (int i = 1; i <= count; ++i) {
      content("levels/level_" + std::to_string(i) + ".json",
              R"({"name": "Level_)" + std::to_string(i) +
                  R"(", "position": [5, 1, 0], "components": [{"type": "Level"}]})");
      // For a count of 2 this builds "@levels/level_1.json", "@levels/level_2.json", with the
      // comma only from the second entry on so that the list stays valid JSON.
      refs += std::string(i > 1 ? ", " : "") + "\"@levels/level_" + std::to_string(i) + ".json\"";
    }
    loadScene(R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Transition", "components": [{"type": "GameTransition"}],
       "children": [{"name": "Black", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Levels", "position": [0, 0, 3], "components": [{"type": "LevelManager", "m_Levels": [)" +
              refs + "]}]}]}");
  }
  LevelManager& lm() { return *LevelManager::Instance(); }
  // What a level load does to the catalogue: reset, then the number.
  std::string load(int n) {
    // The reset clears the current level. Raising a number without it takes the replacement path,
    // which logs a warning.
    GameManager::onGameReset.raise();
    GameManager::onLevelLoaded.raise(n);
    Level* level = lm().CurrentLevel();
    return level ? level->gameObject()->name() : "";
  }
};

TEST_F(LevelManagerTest, NumbersInTheListLoadTheirTemplatesAndOneLevelExistsAtATime) {
  catalogue(10);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(load(n), "Level_" + std::to_string(n));
  // Ten loads ran with no frame in between, so each replaced level must already have left the
  // parent.
  EXPECT_EQ(lm().gameObject()->transform().childCount(), 1u);
}

TEST_F(LevelManagerTest, OverlappingLoadsStillLeaveOneLevel) {
  catalogue(3);
  // Two level changes in flight: both resets come before both loads.
  GameManager::onGameReset.raise();
  GameManager::onGameReset.raise();
  GameManager::onLevelLoaded.raise(2);
  // No reset stands between the two loads, so this one finds the first Level_2 still current and
  // has to replace it.
  GameManager::onLevelLoaded.raise(2);
  engine::World::instance().frame(1.0f / 60);
  EXPECT_EQ(lm().gameObject()->transform().childCount(), 1u);
  EXPECT_EQ(lm().CurrentLevel()->gameObject()->name(), "Level_2");
  EXPECT_TRUE(logged(LogLevel::Warning,
                     "Level 2 loaded while another level was still current; replacing it"));
}

TEST_F(LevelManagerTest, PastTheListPicksDoNotRepeatUntilAllWereUsedAndARestartKeepsThePick) {
  catalogue(10);
  for (int round = 0; round < 2; ++round) {
    std::set<std::string> picks;
    for (int n = 11; n <= 20; ++n) {
      const std::string pick = load(n);
      EXPECT_EQ(load(n), pick) << "a restart after a failure reuses the template";
      picks.insert(pick);
      // Completion separates a win from a restart: the two loads above have none between them and
      // must agree.
      GameManager::onLevelCompleted.raise();
    }
    // Ten numbers giving ten different names means no template came up twice. The second round
    // starts with all ten used, so it passes only if they become available again.
    EXPECT_EQ(picks.size(), 10u) << "round " << round;
  }
  EXPECT_TRUE(
      logged(LogLevel::Info, "Level 11 is past the catalogue's 10 levels; playing a random one"));
}

TEST_F(LevelManagerTest, NumbersBelowOneLoadTheFirstTemplateWithAWarning) {
  catalogue(3);
  for (int n : {0, -1, INT_MIN}) {
    // The warnings are compared as a whole list, so those of the previous number have to go first.
    m_Logs.clear();
    EXPECT_EQ(load(n), "Level_1");
    EXPECT_EQ(logTexts(LogLevel::Warning),
              std::vector<std::string>{"Level number " + std::to_string(n) +
                                       " is below 1; loading the first level"});
  }
  EXPECT_EQ(load(INT_MAX), load(INT_MAX));  // far past the list: a random pick, no overflow
}

TEST_F(LevelManagerTest, SubscribersSeeTheNewLevelActiveAtTheCatalogueOrigin) {
  catalogue(2);
  bool active = false;
  // No expected vector contains -1, so the checks also fail if the handler never runs.
  glm::vec3 local{-1}, world{-1};
  auto token = LevelManager::onLevelAdded.add([&](Level* level) {
    active = level->isActiveAndEnabled() && level == lm().CurrentLevel();
    local = level->transform().localPosition();
    world = level->transform().position();
  });
  load(2);
  LevelManager::onLevelAdded.remove(token);
  EXPECT_TRUE(active);
  // The template's own position (5, 1, 0) is dropped. Had it been kept, the world position would
  // be (5, 1, 3) instead of the catalogue's (0, 0, 3).
  EXPECT_EQ(local, glm::vec3(0));
  EXPECT_EQ(world, glm::vec3(0, 0, 3));
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onLevelAdded(Level_2)"});
}

TEST_F(LevelManagerTest, AnEmptyCatalogueIsRefusedWhenTheSceneLoads) {
  content("scene.json",
          R"({"objects": [{"name": "Levels", "components": [{"type": "LevelManager"}]}]})");
  engine::Content::setRoot(m_ContentDir.string());
  std::string error;
  EXPECT_FALSE(engine::Content::loadScene("scene.json", &error));
  EXPECT_NE(error.find("m_Levels is empty"), std::string::npos) << error;
  EXPECT_TRUE(engine::World::instance().roots().empty());
  // A bare catalogue made at run time reports the gap instead of crashing.
  GameManager::onLevelLoaded.raise(1);
  EXPECT_EQ(LevelManager::Instance()->CurrentLevel(), nullptr);
  // The lookup above creates the missing manager, so this second raise is the one that reaches it
  // and logs the error.
  GameManager::onLevelLoaded.raise(1);
  EXPECT_TRUE(logged(LogLevel::Error,
                     "LevelManager: the level catalogue is empty; level 1 cannot be loaded"));
}

TEST_F(LevelManagerTest, TheFirstWinEndsTheLevelOnceOneAndAHalfRealSecondsLater) {
  catalogue(1);
  load(1);
  int finished = 0, completed = 0, failed = 0;
  auto t1 = Level::onGameFinished.add([&] { ++finished; });
  auto t2 = GameManager::onLevelCompleted.add([&] { ++completed; });
  auto t3 = GameManager::onLevelFailed.add([&] { ++failed; });
  Level* level = lm().CurrentLevel();
  level->GameFinished(ePlayerType::Player);
  // The first result stands: neither the other side's finish nor a repeated one raises the event
  // again.
  level->GameFinished(ePlayerType::Enemy);
  level->GameFinished(ePlayerType::Player);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(level->isGameFinished());
  engine::Time::setTimeScale(0.0f);  // the delay ignores the game's time scale
  // At 60 frames a second the delay is 90 frames. 89 frames are 1.483 s and 91 are 1.517 s, which
  // leaves a frame of rounding on either side.
  frames(89);
  EXPECT_EQ(completed, 0);
  frames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  seconds(3);
  EXPECT_EQ(completed, 1);

  // A level that goes away first ends nothing.
  load(1);
  lm().CurrentLevel()->GameFinished(ePlayerType::Enemy);
  load(1);
  EXPECT_FALSE(lm().CurrentLevel()->isGameFinished());  // a new instance starts unfinished
  // Two seconds outlast the 1.5 s delay, so an end still pending from the replaced level would
  // have shown up as a failure.
  seconds(2);
  EXPECT_EQ(failed, 0);
  Level::onGameFinished.remove(t1);
  GameManager::onLevelCompleted.remove(t2);
  GameManager::onLevelFailed.remove(t3);
}

}  // namespace
