#include <gtest/gtest.h>

#include <climits>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/ui/game_transition.h"
#include "game/ui/popup_level_failed.h"
#include "game/ui/popup_level_start.h"
#include "game/ui/popup_level_win.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;
using V = std::vector<std::string>;

class GameFlowTest : public gametest::GameTest {
 protected:
  // These tests follow the level flow; the figures' own start-up events (the camera's focus and
  // the end of the start jump) are the climbing suites' business.
  GameFlowTest() { m_IgnoredEvents = {"onFocusOnPlayer", "onJumped", "enemyState"}; }
  GameManager& gm() { return *GameManager::Instance(); }
  engine::Image* black() { return GameTransition::Instance()->background(); }
  bool blackShown() { return black()->gameObject()->activeInHierarchy(); }
  bool isOpen(const char* popupName) {
    engine::GameObject* o = engine::World::instance().findObject(popupName);
    return o && o->activeInHierarchy();
  }
  int stored() { return engine::Prefs::getInt("LevelSaving", -999); }
  // Boots the game scene and runs until level n is loaded and the black screen is gone.
  void bootToLevel() {
    loadGameScene();
    frames(2);
    seconds(0.4);
  }
};

TEST_F(GameFlowTest, NothingLoadsBeforeTheSdkIsReadyThenTheSavedLevelLoadsAFrameAfterTheReset) {
  engine::Prefs::setInt("LevelSaving", 2);
  loadGameScene();
  EXPECT_TRUE(blackShown());
  EXPECT_FLOAT_EQ(black()->color().w, 1.0f);
  EXPECT_EQ(gm().CurrentLevel(), 0);  // the saver exists but has not been read
  EXPECT_TRUE(takeEvents().empty());

  frames(1);  // the SDK answers on the frame after its initialisation
  EXPECT_EQ(takeEvents(), V{"onGameReset"});
  EXPECT_EQ(gm().CurrentLevel(), 0);
  frames(1);
  EXPECT_EQ(takeEvents(), (V{"onLevelLoaded(2)", "onLevelAdded(Level_2)"}));
  EXPECT_EQ(gm().CurrentLevel(), 2);
  EXPECT_TRUE(isOpen("Popup_LevelStart"));
  EXPECT_FLOAT_EQ(engine::World::instance()
                      .findObject("Popup_LevelStart")
                      ->getComponent<PopupBase>()
                      ->canvasGroup()
                      ->alpha(),
                  1.0f);
  // The black screen fades out over 0.35 s, then goes away.
  frames(18);
  EXPECT_TRUE(blackShown());
  EXPECT_LT(black()->color().w, 0.2f);
  frames(4);
  EXPECT_FALSE(blackShown());
}

TEST_F(GameFlowTest, FirstRunLoadsLevelOne) {
  bootToLevel();
  EXPECT_EQ(gm().CurrentLevel(), 1);
  EXPECT_FALSE(engine::Prefs::hasKey("LevelSaving"));  // reading writes nothing
}

TEST_F(GameFlowTest, WithoutALevelLoaderTheStoreIsNotReadYetTheBlackScreenFadesOut) {
  loadScene(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Transition", "components": [{"type": "GameTransition"}],
     "children": [{"name": "Black", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
  engine::Prefs::setInt("LevelSaving", 5);
  gm().LoadStartLevel();
  frames(1);
  EXPECT_EQ(takeEvents(), V{"onGameReset"});
  EXPECT_EQ(gm().CurrentLevel(), 0);
  EXPECT_TRUE(blackShown());
  seconds(0.4);
  EXPECT_FALSE(blackShown());
}

TEST_F(GameFlowTest, CompletionTellsTheSdkTheLevelPlayedAndSavesTheNextBeforeThePopupIsUp) {
  engine::Prefs::setInt("LevelSaving", 3);
  bootToLevel();
  bool winOpenDuringEvent = true;
  auto token =
      GameManager::onLevelCompleted.add([&] { winOpenDuringEvent = isOpen("Popup_LevelWin"); });
  gm().LevelCompleted();
  GameManager::onLevelCompleted.remove(token);
  EXPECT_FALSE(winOpenDuringEvent);  // the event comes before the popup
  EXPECT_TRUE(isOpen("Popup_LevelWin"));
  EXPECT_EQ(sdkLog(), V{"levelCompleted 3"});
  EXPECT_EQ(gm().CurrentLevel(), 4);
  EXPECT_EQ(stored(), 4);
}

TEST_F(GameFlowTest, FailureOpensItsPopupBeforeTheEventAndKeepsTheNumber) {
  engine::Prefs::setInt("LevelSaving", 2);
  bootToLevel();
  bool failedOpenDuringEvent = false;
  auto token =
      GameManager::onLevelFailed.add([&] { failedOpenDuringEvent = isOpen("Popup_LevelFailed"); });
  gm().LevelFailed();
  GameManager::onLevelFailed.remove(token);
  EXPECT_TRUE(failedOpenDuringEvent);
  EXPECT_EQ(sdkLog(), V{"levelFailed 2"});
  EXPECT_EQ(stored(), 2);
  // The restart loads the same number. (The start popup, never pressed, is still open: the
  // reset closes it at once, and its closing starts the level.)
  takeEvents();
  gm().LoadLevel();
  seconds(0.4);
  EXPECT_EQ(takeEvents(),
            (V{"onGameReset", "onLevelStarted", "onLevelLoaded(2)", "onLevelAdded(Level_2)"}));
}

TEST_F(GameFlowTest, LoadLevelResetsAtFullBlackAndLoadsOneFrameLater) {
  bootToLevel();
  takeEvents();
  engine::Ref<Level> old(LevelManager::Instance()->CurrentLevel());
  gm().LoadLevel();
  EXPECT_TRUE(blackShown());
  EXPECT_FLOAT_EQ(black()->color().w, 0.0f);
  frames(20);  // 0.333 s: not black yet
  EXPECT_TRUE(old);
  EXPECT_TRUE(takeEvents().empty());
  int waited = 20;
  while (m_Events.empty() && waited < 30) {
    frames(1);
    ++waited;
  }
  EXPECT_LE(waited, 22);  // 0.35 s
  // At full black the callback resets at once; the level number is read a frame later.
  EXPECT_FALSE(old);
  EXPECT_FLOAT_EQ(black()->color().w, 1.0f);
  EXPECT_EQ(takeEvents(), (V{"onGameReset", "onLevelStarted"}));
  frames(1);
  EXPECT_EQ(takeEvents(), (V{"onLevelLoaded(1)", "onLevelAdded(Level_1)"}));
  seconds(0.4);
  EXPECT_FALSE(blackShown());
}

TEST_F(GameFlowTest, PreviousLevelNeverStoresBelowZeroWhileMemoryMay) {
  bootToLevel();  // level 1
  takeEvents();
  gm().PreviousLevel();
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(gm().CurrentLevel(), 0);
  seconds(0.4);
  EXPECT_EQ(takeEvents(),
            (V{"onGameReset", "onLevelStarted", "onLevelLoaded(0)", "onLevelAdded(Level_1)"}));
  EXPECT_TRUE(logged(LogLevel::Warning, "Level number 0 is below 1; loading the first level"));
  gm().PreviousLevel();
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(gm().CurrentLevel(), -1);
  gm().NextLevel();
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(gm().CurrentLevel(), 0);
}

TEST_F(GameFlowTest, LevelSaverSaturatesInsteadOfOverflowing) {
  struct Case {
    int stored;
    bool add;
    int memory;
    int saved;
  };
  for (const Case& c : {Case{1, true, 2, 2}, Case{INT_MAX, true, INT_MAX, INT_MAX},
                        Case{INT_MAX - 1, true, INT_MAX, INT_MAX}, Case{1, false, 0, 0},
                        Case{0, false, -1, 0}, Case{INT_MIN, false, INT_MIN, 0}}) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::setInt("LevelSaving", c.stored);
    LevelSaver saver;
    EXPECT_EQ(saver.LoadLevel(), c.stored);
    if (c.add)
      saver.AddLevelAndSave();
    else
      saver.RemoveLevelAndSave();
    EXPECT_EQ(saver.CurrentLevel(), c.memory);
    EXPECT_EQ(stored(), c.saved);
  }
}

}  // namespace
