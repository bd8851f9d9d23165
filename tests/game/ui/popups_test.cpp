#include <gtest/gtest.h>

#include "engine/ui/text.h"

#include "game/ball/basket.h"
#include "game/ball/level_main_goal.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_handler.h"
#include "game/player/player_input_handler.h"
#include "game/ui/game_transition.h"
#include "game/ui/popup_level_failed.h"
#include "game/ui/popup_level_failed_with_continue.h"
#include "game/ui/popup_level_start.h"
#include "game/ui/popup_level_win.h"
#include "game/ui/popup_manager.h"
#include "game/ui/result_message.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;
using V = std::vector<std::string>;

class PopupsTest : public gametest::GameTest {
 protected:
  // These tests follow the level flow; the figures' own start-up events (the camera's focus and
  // the end of the start jump) are the climbing suites' business, and the settings popup's
  // closing after each reset is the settings suite's.
  PopupsTest() {
    m_IgnoredEvents = {"onFocusOnPlayer", "onJumped", "Popup_Settings.onClose",
                       "enemyState",      "onTaken",  "onReleasedBall",
                       "onScored"};
  }
  // The game's scene, booted to level `n` with the black screen gone.
  void boot(int n = 1) {
    engine::Prefs::setInt("LevelSaving", n);
    loadGameScene();
    frames(2);
    seconds(0.4);
    takeEvents();
  }
  PopupManager& popups() { return *PopupManager::Instance(); }
  template <typename P>
  P& popup() {
    return *static_cast<P*>(popups().getPopup(P::staticType()));
  }
  template <typename P>
  bool open() {
    return popup<P>().gameObject()->activeInHierarchy();
  }
  engine::GameObject* child(engine::Component& c, const char* name) {
    engine::Transform* t = Extensions::FindingChildExtension::FindDeepChild(&c.transform(), name);
    return t ? t->gameObject() : nullptr;
  }
  void press() { InputHandler::onPointerDown.raise({270, 480}); }
};

TEST_F(PopupsTest, TheRegistryOpensByExactClassAndComplainsAboutOthers) {
  boot();
  popups().Open(Popup_LevelFailedBase::staticType());
  popups().Close(PopupBase::staticType());
  EXPECT_EQ(logTexts(LogLevel::Error),
            (V{"There isn't Popup_LevelFailedBase!", "There isn't PopupBase!"}));
  m_Logs.clear();
  popups().Open<Popup_LevelWin>();
  popups().Open<Popup_LevelWin>();        // already open: nothing
  popups().Close<Popup_LevelFailed>();    // closed: nothing
  EXPECT_TRUE(open<Popup_LevelStart>());  // opening one closes no other
  EXPECT_TRUE(open<Popup_LevelWin>());
  EXPECT_TRUE(m_Logs.empty());
  EXPECT_EQ(popups().popups().size(), 5u);
}

TEST_F(PopupsTest, AResetClosesEveryOpenPopupAtOnceWithItsClosingHook) {
  boot(2);
  popups().Open<Popup_LevelWin>();
  GameManager::onGameReset.raise();
  EXPECT_FALSE(open<Popup_LevelStart>());
  EXPECT_FALSE(open<Popup_LevelWin>());
  // The start popup's closing starts the level, even on this path.
  EXPECT_EQ(takeEvents(), V{"onLevelStarted"});
  EXPECT_EQ(sdkLog(), V{"levelStarted 2"});
  GameManager::onGameReset.raise();  // nothing open: nothing runs
  EXPECT_TRUE(takeEvents().empty());
}

// Presses while the figures still wait frozen for their start count for nothing (the level would
// start the opponent before the player could move); the first press once they hang ready closes
// the popup, and the level starts when its fade ends.
TEST_F(PopupsTest, TheStartPopupTakesOnePressOnceTheFiguresAreReadyAndStartsTheLevelAfterItsFade) {
  boot(3);
  auto& start = popup<Popup_LevelStart>();
  EXPECT_FLOAT_EQ(start.canvasGroup()->alpha(), 1.0f);
  press();
  frames(30);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_TRUE(open<Popup_LevelStart>());
  EXPECT_FLOAT_EQ(start.canvasGroup()->alpha(), 1.0f);
  PlayerInputHandler::onJumped.raise();
  press();
  press();
  EXPECT_TRUE(open<Popup_LevelStart>());  // fading out
  frames(17);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_GT(start.canvasGroup()->alpha(), 0.0f);
  frames(2);  // 0.3 s
  EXPECT_FALSE(open<Popup_LevelStart>());
  EXPECT_EQ(takeEvents(), V{"onLevelStarted"});
  press();
  seconds(1);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(sdkLog(), V{"levelStarted 3"});
}

TEST_F(PopupsTest, TheTapHintShowsAfterTheStartJumpExceptOnLevelOne) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    // Each pass needs a fresh engine, or the second level would boot on top of the first one's
    // state.
    restartEngine();
    boot(level);
    engine::GameObject* hint = child(popup<Popup_LevelStart>(), "Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf());
    // Raised by hand, because boot's short wait ends before the figure's own start jump does.
    PlayerInputHandler::onJumped.raise();
    EXPECT_EQ(hint->activeSelf(), level != 1);
  }
}

// The start popup names the level from its opening, and past the catalogue's end the number
// keeps counting up although a template of the catalogue plays.
TEST_F(PopupsTest, TheStartPopupNamesTheLevelPastTheCatalogueToo) {
  for (int level : {1, 12, 16, 40}) {
    SCOPED_TRACE(level);
    restartEngine();
    boot(level);
    engine::GameObject* name = child(popup<Popup_LevelStart>(), "LevelName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->activeInHierarchy());
    EXPECT_EQ(name->getComponentInChildren<engine::Text>()->text(),
              "Level " + std::to_string(level));
  }
}

// The popups' message is true for the score that ended the level: "dunked first" only when one
// basket decided it.
TEST(ResultMessageText, FitsTheScoreThatEndedTheLevel) {
  struct Case {
    ePlayerType winner;
    eGameType type;
    int needed, player, enemy;
    const char* text;
  };
  const Case cases[] = {
      {ePlayerType::Enemy, eGameType::Competition, 1, 0, 1, "The opponent dunked first."},
      {ePlayerType::Enemy, eGameType::Competition, 3, 0, 3, "The opponent won 3 : 0."},
      {ePlayerType::Enemy, eGameType::Competition, 5, 4, 5, "The opponent won 5 : 4."},
      {ePlayerType::Enemy, eGameType::Competition, 3, 1, 1,
       "The opponent won this one."},  // ended some other way
      {ePlayerType::Player, eGameType::Competition, 1, 1, 0, "You dunked first!"},
      {ePlayerType::Player, eGameType::Competition, 3, 3, 2, "You won 3 : 2!"},
      {ePlayerType::Player, eGameType::Competition, 3, 0, 0, "On to the next wall!"},
      {ePlayerType::Player, eGameType::Training, 2, 2, 0, "On to the next wall!"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResultMessage::compose(c.winner, c.type, c.needed, c.player, c.enemy), c.text)
        << c.needed << " " << c.player << ":" << c.enemy;
}

// Through the game: the failure popup once the opponent has scored all a competition level needs.
TEST_F(PopupsTest, TheFailurePopupSaysHowTheOpponentWon) {
  boot(3);
  press();
  seconds(0.5);
  Level* level = LevelManager::Instance()->CurrentLevel();
  ASSERT_TRUE(level && level->MainGoal());
  const int needed = level->MainGoal()->NeededScoreAmount();
  for (int i = 0; i < needed; ++i) Basket::onScored.raise(ePlayerType::Enemy);
  seconds(2.2);
  ASSERT_TRUE(open<Popup_LevelFailed>());
  const std::string text =
      child(popup<Popup_LevelFailed>(), "Message")->getComponent<engine::Text>()->text();
  EXPECT_EQ(text,
            ResultMessage::compose(ePlayerType::Enemy, eGameType::Competition, needed, 0, needed));
  EXPECT_EQ(text, needed == 1 ? "The opponent dunked first."
                              : "The opponent won " + std::to_string(needed) + " : 0.");
}

TEST_F(PopupsTest, TheWinPopupFadesInThenPulsesItsButtonWhichMayBePressedAgain) {
  boot();
  popups().Open<Popup_LevelWin>();
  auto& win = popup<Popup_LevelWin>();
  EXPECT_FLOAT_EQ(win.canvasGroup()->alpha(), 0.0f);
  engine::Transform& button = win.buttonNextLevel()->transform();
  frames(29);
  EXPECT_LT(win.canvasGroup()->alpha(), 1.0f);
  EXPECT_EQ(button.localScale(), glm::vec3(1));  // no pulse while opening
  frames(2);                                     // 0.5 s
  frames(10);
  EXPECT_FLOAT_EQ(win.canvasGroup()->alpha(), 1.0f);
  EXPECT_NE(button.localScale(), glm::vec3(1));
  EXPECT_TRUE(win.buttonNextLevel()->interactable());
  win.buttonNextLevel()->onClick.raise();
  win.buttonNextLevel()->onClick.raise();
  EXPECT_TRUE(win.buttonNextLevel()->interactable());
  seconds(0.4);
  // Two level changes: each fades and resets on its own.
  EXPECT_EQ(takeEvents(),
            (V{"onGameReset", "onLevelStarted", "onGameReset", "onLevelLoaded(1)",
               "onLevelAdded(Level_1)", "onLevelLoaded(1)", "onLevelAdded(Level_1)"}));
  EXPECT_EQ(button.localScale(), glm::vec3(1));  // closed: the pulse is reset
}

TEST_F(PopupsTest, TheRestartButtonTakesOnePressUntilItsNextFadeIn) {
  boot();
  popups().Open<Popup_LevelFailed>();
  seconds(0.6);
  auto& failed = popup<Popup_LevelFailed>();
  ASSERT_TRUE(failed.tapToRestart()->interactable());
  failed.tapToRestart()->onClick.raise();
  EXPECT_FALSE(failed.tapToRestart()->interactable());
  seconds(1);
  EXPECT_FALSE(open<Popup_LevelFailed>());
  popups().Open<Popup_LevelFailed>();
  EXPECT_FALSE(failed.tapToRestart()->interactable());  // until the fade-in ends
  seconds(0.6);
  EXPECT_TRUE(failed.tapToRestart()->interactable());
}

TEST_F(PopupsTest, TheContinuePopupCountsDownThenFallsBackToTheFailurePopup) {
  boot();
  GameManager::onGameReset.raise();  // close the start popup out of the way
  popups().Open<Popup_LevelFailedWithContinue>();
  auto& cont = popup<Popup_LevelFailedWithContinue>();
  auto* label = child(*cont.timer(), "Seconds")->getComponent<engine::Text>();
  auto* fade = child(*cont.timer(), "Fade")->getComponent<engine::Image>();
  EXPECT_FALSE(cont.buttonContinue()->interactable());
  EXPECT_EQ(label->text(), "5");
  seconds(0.5);  // fade-in over: counting
  EXPECT_TRUE(cont.buttonContinue()->interactable());
  EXPECT_TRUE(cont.buttonNoThanks()->interactable());
  std::vector<std::string> shown{label->text()};
  for (int i = 0; i < 6 * 60; ++i) {
    frames(1);
    if (label->text() != shown.back()) shown.push_back(label->text());
    if (!open<Popup_LevelFailedWithContinue>()) break;
  }
  EXPECT_EQ(shown, (V{"5", "4", "3", "2", "1", "0"}));
  EXPECT_FALSE(open<Popup_LevelFailedWithContinue>());
  EXPECT_TRUE(open<Popup_LevelFailed>());
  EXPECT_FLOAT_EQ(fade->fillAmount(), 0.0f);  // reset on deactivation
}

TEST_F(PopupsTest, ContinuingStopsThePulseAndFadesOut) {
  boot();
  GameManager::onGameReset.raise();
  takeEvents();
  popups().Open<Popup_LevelFailedWithContinue>();
  seconds(1.2);
  auto& cont = popup<Popup_LevelFailedWithContinue>();
  cont.buttonContinue()->onClick.raise();
  EXPECT_EQ(takeEvents(), V{"onLevelContinued"});
  EXPECT_FALSE(cont.buttonContinue()->interactable());
  EXPECT_FALSE(cont.buttonNoThanks()->interactable());
  EXPECT_EQ(cont.buttonContinue()->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(cont.timer()->isRunning());  // keeps counting during the fade-out
  seconds(0.35);
  EXPECT_FALSE(open<Popup_LevelFailedWithContinue>());
  EXPECT_FALSE(cont.timer()->isRunning());
  EXPECT_FALSE(open<Popup_LevelFailed>());
}

TEST_F(PopupsTest, ATransitionWithoutCallbackFadesToBlackAndBack) {
  boot();
  GameTransition& t = *GameTransition::Instance();
  t.DoTransition(nullptr);
  frames(10);
  EXPECT_TRUE(t.background()->gameObject()->activeInHierarchy());
  EXPECT_GT(t.background()->color().w, 0.0f);
  seconds(0.8);
  EXPECT_FALSE(t.background()->gameObject()->activeInHierarchy());
  EXPECT_TRUE(takeEvents().empty());
}

}  // namespace
