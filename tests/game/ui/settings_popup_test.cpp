#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/platform/analytics.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_find.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/economy/storage_manager.h"
#include "game/presentation/haptic_manager.h"
#include "game/sound/sound_manager.h"
#include "game/ui/button_settings.h"
#include "game/ui/music_item.h"
#include "game/ui/popup_manager.h"
#include "game/ui/popup_settings.h"
#include "game/ui/restart_level_button.h"
#include "game/ui/sound_item.h"
#include "game/ui/vibration_item.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using V = std::vector<std::string>;

class SettingsPopupTest : public gametest::GameTest {
 protected:
  SettingsPopupTest() {
    m_IgnoredEvents = {"onFocusOnPlayer", "onJumped",      "onLevelStarted",
                       "onGameReset",     "onLevelLoaded", "onLevelAdded"};
  }
  // The game's scene on level 2, the black screen gone and the reset's closing of the settings
  // popup over.
  void boot() {
    engine::Prefs::setInt("LevelSaving", 2);
    loadGameScene();
    seconds(0.6);
    takeEvents();
  }
  Popup_Settings& popup() {
    return *static_cast<Popup_Settings*>(
        PopupManager::Instance()->getPopup(Popup_Settings::staticType()));
  }
  ButtonSettings& button() { return *engine::World::instance().findObjectOfType<ButtonSettings>(); }
  bool isOpen() { return popup().gameObject()->activeInHierarchy(); }
  glm::vec3 panelScale() { return popup().panel()->transform().localScale(); }
  // A real tap through the UI's event system; false when nothing of that name is on screen.
  bool tap(const char* name) {
    auto p = engine::uiTapPoint(name);
    if (!p) return false;
    engine::Input::sink().pointerDown(*p, 0);
    engine::Input::sink().pointerUp(*p, 0);
    frames(1);
    return true;
  }
  template <typename Item>
  Item& item() {
    return *engine::World::instance().findObjectsOfType<Item>(true).front();
  }
  static bool near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }
};

TEST_F(SettingsPopupTest, TheButtonOpensWithATwoStepSquashAndClosesTheSameWayBack) {
  boot();
  ASSERT_FALSE(isOpen());
  ASSERT_TRUE(tap("ButtonSettings"));
  EXPECT_TRUE(isOpen());
  EXPECT_FALSE(button().button()->interactable());
  EXPECT_FALSE(popup().buttonBlock()->activeSelf());
  EXPECT_FLOAT_EQ(popup().canvasGroup()->alpha(), 1.0f);
  frames(5);  // 0.1 s since the tap: the first step is done
  EXPECT_TRUE(near(panelScale(), {1, Popup_Settings::kSquashY, 1}));
  EXPECT_TRUE(takeEvents().empty());
  ASSERT_TRUE(tap("ButtonSettings"));  // not interactable while animating: the tap does nothing
  frames(14);
  EXPECT_EQ(panelScale(), glm::vec3(1));
  EXPECT_EQ(takeEvents(), V{"Popup_Settings.onOpen"});
  EXPECT_TRUE(popup().buttonBlock()->activeSelf());
  EXPECT_TRUE(button().button()->interactable());

  ASSERT_TRUE(tap("ButtonSettings"));
  EXPECT_FALSE(popup().buttonBlock()->activeSelf());
  EXPECT_FALSE(button().button()->interactable());
  frames(14);  // 0.25 s: y squashed
  EXPECT_TRUE(near(panelScale(), {1, Popup_Settings::kSquashY, 1}));
  EXPECT_TRUE(isOpen());
  frames(6);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(panelScale(), glm::vec3(0));
  EXPECT_EQ(takeEvents(), V{"Popup_Settings.onClose"});
  EXPECT_TRUE(button().button()->interactable());
  ASSERT_TRUE(tap("ButtonSettings"));  // opens again
  EXPECT_TRUE(isOpen());
}

TEST_F(SettingsPopupTest, TogglesShowAndFlipTheStoredSettingsAndTheServicesFollow) {
  boot();
  SoundManager& sound = *SoundManager::Instance();
  ASSERT_TRUE(tap("ButtonSettings"));
  seconds(0.4);
  const auto& colours = GameConfig::Instance()->Popup.SettingsIconColor;
  // First run: all on.
  for (SettingsItem* it : std::initializer_list<SettingsItem*>{
           &item<MusicItem>(), &item<SoundItem>(), &item<VibrationItem>()}) {
    EXPECT_EQ(it->Icon()->sprite(), it->iconSpriteOn());
    EXPECT_EQ(it->Icon()->color(), colours.Active);
    EXPECT_NE(it->iconSpriteOff(), nullptr);
  }
  ASSERT_TRUE(tap("Sound"));
  EXPECT_EQ(engine::Prefs::getInt("Sound", -1), 0);
  EXPECT_EQ(item<SoundItem>().Icon()->sprite(), item<SoundItem>().iconSpriteOff());
  EXPECT_EQ(item<SoundItem>().Icon()->color(), colours.Passive);
  EXPECT_TRUE(sound.IsSFXMuted());
  EXPECT_TRUE(sound.soundSource()->mute());
  EXPECT_TRUE(sound.uiSoundSource()->mute());
  ASSERT_TRUE(tap("Sound"));  // twice: back to on, written again
  EXPECT_EQ(engine::Prefs::getInt("Sound", -1), 1);
  EXPECT_FALSE(sound.soundSource()->mute());

  ASSERT_TRUE(tap("Music"));
  EXPECT_EQ(engine::Prefs::getInt("Music", -1), 0);
  EXPECT_TRUE(sound.musicSource()->mute());
  ASSERT_TRUE(tap("Vibration"));
  EXPECT_EQ(engine::Prefs::getInt("Vibration", -1), 0);
  HapticManager::Instance()->Haptic(engine::HapticPattern::Success, false, false);
  EXPECT_TRUE(engine::Haptics::calls().empty());

  // Reopening shows what is stored, whoever stored it.
  ASSERT_TRUE(tap("ButtonSettings"));
  seconds(0.4);
  engine::Prefs::setInt("Music", 1);
  ASSERT_TRUE(tap("ButtonSettings"));
  seconds(0.4);
  EXPECT_EQ(item<MusicItem>().Icon()->sprite(), item<MusicItem>().iconSpriteOn());
  EXPECT_EQ(item<VibrationItem>().Icon()->sprite(), item<VibrationItem>().iconSpriteOff());
}

TEST_F(SettingsPopupTest, AResetWhileOpenPlaysTheClosingAndLeavesTheButtonToOpen) {
  boot();
  ASSERT_TRUE(tap("ButtonSettings"));
  seconds(0.4);
  takeEvents();
  GameManager::onGameReset.raise();
  EXPECT_TRUE(isOpen());  // the squash plays
  frames(19);
  EXPECT_TRUE(takeEvents().empty());
  frames(3);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(takeEvents(), V{"Popup_Settings.onClose"});
  ASSERT_TRUE(tap("ButtonSettings"));
  EXPECT_TRUE(isOpen());
}

TEST_F(SettingsPopupTest, ATapDuringAResetsClosingOfTheHiddenPopupOpensItForGood) {
  boot();
  // The reset closes the hidden popup too: its squash runs on the hidden panel.
  GameManager::onGameReset.raise();
  frames(6);
  ASSERT_TRUE(tap("ButtonSettings"));
  EXPECT_TRUE(isOpen());
  seconds(0.6);
  // Only the opening ends: the popup is open, its buttons live, the settings button set to close.
  EXPECT_EQ(takeEvents(), V{"Popup_Settings.onOpen"});
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(popup().buttonBlock()->activeSelf());
  EXPECT_EQ(panelScale(), glm::vec3(1));
  ASSERT_TRUE(tap("ButtonSettings"));
  seconds(0.4);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(takeEvents(), V{"Popup_Settings.onClose"});
  EXPECT_TRUE(button().button()->interactable());
}

TEST_F(SettingsPopupTest, AResetDuringTheOpeningEndsClosedWithTheButtonLive) {
  boot();
  ASSERT_TRUE(tap("ButtonSettings"));
  frames(8);
  GameManager::onGameReset.raise();
  seconds(0.8);
  EXPECT_EQ(takeEvents(), V{"Popup_Settings.onClose"});
  EXPECT_FALSE(isOpen());
  EXPECT_TRUE(button().button()->interactable());
  ASSERT_TRUE(tap("ButtonSettings"));
  EXPECT_TRUE(isOpen());
}

// The win or failure popup opens over the settings button (its dim background takes the taps),
// so a settings popup left open could not be closed and its panel covered that popup's title.
TEST_F(SettingsPopupTest, TheLevelsEndClosesTheSettingsPopupAndLeavesTheButtonToOpen) {
  struct Case {
    const char* name;
    ePlayerType winner;
    int openFrames;  // frames between the tap on the settings button and the level's end
    const char* levelPopup;
  };
  for (const Case& c : {Case{"won, open", ePlayerType::Player, 30, "Popup_LevelWin"},
                        Case{"lost, open", ePlayerType::Enemy, 30, "Popup_LevelFailed"},
                        Case{"lost while opening", ePlayerType::Enemy, 8, "Popup_LevelFailed"}}) {
    SCOPED_TRACE(c.name);
    boot();
    ASSERT_TRUE(tap("ButtonSettings"));
    frames(c.openFrames);
    takeEvents();
    LevelManager::Instance()->CurrentLevel()->GameFinished(c.winner);
    seconds(2.2);  // 1.5 s to the level's end, then the squash
    EXPECT_FALSE(isOpen());
    const V events = takeEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Popup_Settings.onClose"), 1);
    bool levelPopupOpen = false;
    for (const auto& ref : PopupManager::Instance()->popups())
      if (PopupBase* p = ref.get(); p && p->gameObject()->activeInHierarchy())
        levelPopupOpen |= std::string(p->type().name) == c.levelPopup;
    EXPECT_TRUE(levelPopupOpen);
    EXPECT_TRUE(button().button()->interactable());
    // The next level's settings button opens the popup at the first tap.
    GameManager::Instance()->LoadLevel();
    seconds(1.0);
    ASSERT_TRUE(tap("ButtonSettings"));
    EXPECT_TRUE(isOpen());
    restartEngine();
  }
}

TEST_F(SettingsPopupTest, OpeningAnOpenPopupDoesNothingAndADestroyedOneEndsItsChainQuietly) {
  boot();
  popup().Open();
  frames(8);
  const glm::vec3 mid = panelScale();
  popup().Open();  // already open: the running squash goes on
  frames(1);
  EXPECT_GT(panelScale().y, mid.y);
  seconds(0.4);
  takeEvents();
  popup().Close(true);
  engine::destroy(popup().gameObject());
  seconds(0.5);
  EXPECT_TRUE(takeEvents().empty());
}

// "Restart level" is the way out of any level in play, training levels included (they have no
// fail state): the same number loads again as after a lost level, and the SDK hears a failure
// of that number, then a new start.
TEST_F(SettingsPopupTest, RestartLevelPlaysTheSameNumberAgainAsARestart) {
  struct Case {
    const char* name;
    int level;
    bool started;  // the start popup closed before the restart
  };
  for (const Case& c : {Case{"competition, in play", 2, true}, Case{"training, in play", 4, true},
                        Case{"before the start tap", 2, false}}) {
    SCOPED_TRACE(c.name);
    engine::Prefs::setInt("LevelSaving", c.level);
    loadGameScene();
    V sdk;
    engine::Analytics::instance().addNotificationListener([&sdk](engine::Analytics::Notification n,
                                                                 int64_t level) {
      sdk.push_back(std::string(engine::Analytics::name(n)) + "(" + std::to_string(level) + ")");
    });
    seconds(0.6);
    if (c.started) {
      seconds(1.1);  // the figures hang ready: the start tap counts
      ASSERT_TRUE(tap("InputReceiver"));
      seconds(0.5);
      ASSERT_TRUE(GameManager::Instance()->isLevelInPlay());
    }
    engine::Ref<Level> before(LevelManager::Instance()->CurrentLevel());
    takeEvents();
    ASSERT_TRUE(tap("ButtonSettings"));
    seconds(0.4);
    ASSERT_TRUE(tap("ButtonBlock/Restart"));
    EXPECT_FALSE(popup().buttonBlock()->activeSelf());
    ASSERT_FALSE(tap("ButtonBlock/Restart"));  // one tap: the block went away with it
    seconds(1.0);
    const V events = takeEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         "onLevelRestarted(" + std::to_string(c.level) + ")"),
              1);
    EXPECT_FALSE(before.get()) << "the old level instance is gone";
    ASSERT_TRUE(LevelManager::Instance()->CurrentLevel());
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), c.level);
    EXPECT_EQ(engine::Prefs::getInt("LevelSaving", 0), c.level);
    EXPECT_FALSE(isOpen());
    // No level popup but the new start popup.
    V open;
    for (const auto& ref : PopupManager::Instance()->popups())
      if (PopupBase* p = ref.get(); p && p->gameObject()->activeInHierarchy())
        open.push_back(p->type().name);
    EXPECT_EQ(open, V{"Popup_LevelStart"});
    const std::string n = std::to_string(c.level);
    // Before the start tap the reset's instant close of the start popup starts the old level, as
    // any reset does; there was no play to count as failed.
    const V expected = c.started ? V{"levelStarted(" + n + ")", "levelFailed(" + n + ")"}
                                 : V{"levelStarted(" + n + ")"};
    EXPECT_EQ(sdk, expected);
    // The restarted level starts as any level does, and the settings button opens the popup again.
    seconds(1.0);
    ASSERT_TRUE(tap("InputReceiver"));
    seconds(0.5);
    EXPECT_EQ(sdk.back(), "levelStarted(" + n + ")");
    EXPECT_TRUE(GameManager::Instance()->isLevelInPlay());
    ASSERT_TRUE(tap("ButtonSettings"));
    seconds(0.4);
    EXPECT_TRUE(
        engine::World::instance().findObjectOfType<RestartLevelButton>()->button()->interactable());
    restartEngine();
  }
}

// A level already won or lost ends through its own popup; a restart then would count a win as a
// failure, or replay the next number.
TEST_F(SettingsPopupTest, RestartIsIgnoredOnceTheLevelHasEnded) {
  boot();
  ASSERT_TRUE(tap("InputReceiver"));
  seconds(0.5);
  LevelManager::Instance()->CurrentLevel()->GameFinished(ePlayerType::Player);
  engine::Ref<Level> level(LevelManager::Instance()->CurrentLevel());
  GameManager::Instance()->restartLevel();
  seconds(0.8);
  EXPECT_TRUE(level.get());
  EXPECT_TRUE(std::none_of(m_Events.begin(), m_Events.end(), [](const std::string& e) {
    return e.rfind("onLevelRestarted", 0) == 0;
  }));
  seconds(1.0);
  EXPECT_EQ(engine::Prefs::getInt("LevelSaving", 0), 3);  // the win counted as a win
}

}  // namespace
