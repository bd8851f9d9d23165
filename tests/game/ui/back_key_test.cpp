#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui_find.h"
#include "game/boot.h"
#include "game/ui/back_key.h"
#include "game/ui/button_settings.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_settings.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class BackKeyTest : public gametest::GameTest {
 protected:
  BackKeyTest() {
    m_IgnoredEvents = {"onFocusOnPlayer", "onJumped",      "onLevelStarted",
                       "onGameReset",     "onLevelLoaded", "onLevelAdded"};
  }
  void boot() {
    engine::Prefs::setInt("LevelSaving", 2);
    loadGameScene();
    seconds(0.6);
    takeEvents();
  }
  bool settingsOpen() {
    return PopupManager::Instance()
        ->getPopup(Popup_Settings::staticType())
        ->gameObject()
        ->activeInHierarchy();
  }
  void tapSettingsButton() {
    auto p = engine::uiTapPoint("ButtonSettings");
    ASSERT_TRUE(p);
    engine::Input::sink().pointerDown(*p, 0);
    engine::Input::sink().pointerUp(*p, 0);
    frames(1);
  }
  // One frame with the key down, then the executable's after-frame step: whether the game goes on.
  bool pressAndGoOn(engine::Key key) {
    engine::Input::sink().key(key, true);
    frames(1);
    const bool goesOn = game::afterFrame();
    engine::Input::sink().key(key, false);
    frames(1);
    return goesOn;
  }
};

// On a phone back first dismisses the settings popup (open or still opening), the way its
// button closes it; only with nothing to dismiss does it end the game. Escape does the same on
// a desktop.
TEST_F(BackKeyTest, BackClosesTheSettingsPopupFirstAndEndsTheGameOnlyWhenNothingIsOpen) {
  struct Case {
    const char* name;
    engine::Key key;
    int framesAfterTap;  // -1: the popup is not opened
    bool goesOn;
  };
  for (const Case& c : {Case{"back, open", engine::Key::Back, 30, true},
                        Case{"escape, open", engine::Key::Escape, 30, true},
                        Case{"back, opening", engine::Key::Back, 3, true},
                        Case{"back, nothing open", engine::Key::Back, -1, false},
                        Case{"escape, nothing open", engine::Key::Escape, -1, false}}) {
    SCOPED_TRACE(c.name);
    boot();
    if (c.framesAfterTap >= 0) {
      tapSettingsButton();
      frames(c.framesAfterTap);
      ASSERT_TRUE(settingsOpen());
    }
    EXPECT_EQ(pressAndGoOn(c.key), c.goesOn);
    if (c.goesOn) {
      seconds(0.5);
      EXPECT_FALSE(settingsOpen());
      // The settings button is left to open the popup again at the next tap.
      tapSettingsButton();
      EXPECT_TRUE(settingsOpen());
    }
    restartEngine();
  }
}

// In a browser the game cannot end the page, and a run that stopped would leave a still picture:
// back or escape with nothing to dismiss keeps the game playing there.
TEST_F(BackKeyTest, InABrowserBackWithNothingOpenKeepsPlaying) {
  engine::Prefs::setInt("LevelSaving", 2);
  game::BootOptions options;
  options.contentDir = GRIPDUNK_CONTENT_DIR;
  options.backKeyQuits = false;
  ASSERT_TRUE(game::boot(options));
  seconds(0.6);
  takeEvents();
  EXPECT_TRUE(pressAndGoOn(engine::Key::Back));
  EXPECT_TRUE(pressAndGoOn(engine::Key::Escape));
  frames(5);
  EXPECT_TRUE(game::afterFrame());
  // The settings popup still opens and closes by back as on the desktop.
  tapSettingsButton();
  frames(30);
  ASSERT_TRUE(settingsOpen());
  EXPECT_TRUE(pressAndGoOn(engine::Key::Back));
  seconds(0.5);
  EXPECT_FALSE(settingsOpen());
}

}  // namespace
