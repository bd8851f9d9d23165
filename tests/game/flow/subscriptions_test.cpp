// The game's components hear the class-wide events only while they are enabled: a scene that is
// switched off leaves no handler behind on any of them, whatever stage play had reached.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ball/basket.h"
#include "game/ball/tutorial_ball.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_handler.h"
#include "game/input/input_manager.h"
#include "game/player/player_input_handler.h"
#include "game/presentation/camera_manager.h"
#include "game/tutorial/tutorial_handler.h"
#include "game/ui/popup_settings.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

// An event's name, for the failure message, with a way to ask how many handlers it has.
struct Listened {
  const char* name;
  // A function rather than a number, so the count is taken at the moment of the call and not when
  // the list is built.
  std::function<size_t()> size;
};

// The list is kept by hand: a class-wide event that is not entered here is not checked, so a new
// one needs its own line.
std::vector<Listened> classWideEvents() {
  return {
      {"GameManager::onGameReset", [] { return GameManager::onGameReset.size(); }},
      {"GameManager::onLevelLoaded", [] { return GameManager::onLevelLoaded.size(); }},
      {"GameManager::onLevelStarted", [] { return GameManager::onLevelStarted.size(); }},
      {"GameManager::onLevelCompleted", [] { return GameManager::onLevelCompleted.size(); }},
      {"GameManager::onLevelFailed", [] { return GameManager::onLevelFailed.size(); }},
      {"GameManager::onLevelContinued", [] { return GameManager::onLevelContinued.size(); }},
      {"Level::onGameFinished", [] { return Level::onGameFinished.size(); }},
      {"LevelManager::onLevelAdded", [] { return LevelManager::onLevelAdded.size(); }},
      {"InputManager::OnInputDown", [] { return InputManager::OnInputDown.size(); }},
      {"InputManager::OnInputUp", [] { return InputManager::OnInputUp.size(); }},
      {"InputManager::OnDrag", [] { return InputManager::OnDrag.size(); }},
      {"InputHandler::onPointerDown", [] { return InputHandler::onPointerDown.size(); }},
      {"InputHandler::onPointerUp", [] { return InputHandler::onPointerUp.size(); }},
      {"Basket::onScored", [] { return Basket::onScored.size(); }},
      {"CameraManager::onFocusOnPlayer", [] { return CameraManager::onFocusOnPlayer.size(); }},
      {"Popup_Settings::onOpen", [] { return Popup_Settings::onOpen.size(); }},
      {"Popup_Settings::onClose", [] { return Popup_Settings::onClose.size(); }},
      {"PlayerInputHandler::onJumped", [] { return PlayerInputHandler::onJumped.size(); }},
      {"TutorialBall::onTaken", [] { return TutorialBall::onTaken.size(); }},
      {"TutorialHandler::onEndDragTutorial",
       [] { return TutorialHandler::onEndDragTutorial.size(); }},
  };
}

class SubscriptionsTest : public gametest::GameTest {};

// Boots a level, lets play begin, then switches the scene off without destroying it. The counts
// can only drop to zero if the components unsubscribe when they are disabled, not just when they
// are destroyed.
TEST_F(SubscriptionsTest, ASceneSwitchedOffLeavesNoHandlerOnAnyClassWideEvent) {
  for (int level : {1, 3}) {  // the tutorial level, and a match against the opponent
    SCOPED_TRACE(level);
    // The second pass must not find the world or the cached content of the first.
    engine::World::instance().reset();
    engine::Content::clearCache();
    game::BootOptions options;
    options.contentDir = GRIPDUNK_CONTENT_DIR;
    options.level = level;
    ASSERT_TRUE(game::boot(options));
    seconds(4);  // loaded, started, the start jump over: the play-time subscriptions are made
    size_t listening = 0;
    // Proves that there was something to unsubscribe. Without this check, a scene that never
    // subscribed would pass the zero test below.
    for (const Listened& e : classWideEvents()) listening += e.size();
    EXPECT_GT(listening, 10u);

    // Walks a copy of the root list, so the loop stays valid even if a handler run by setActive
    // changes the world's own list.
    for (engine::GameObject* root :
         std::vector<engine::GameObject*>(engine::World::instance().roots()))
      root->setActive(false);
    // Checked one by one, unlike the sum above, so that a failure names the event that still has a
    // handler.
    for (const Listened& e : classWideEvents()) EXPECT_EQ(e.size(), 0u) << e.name;
  }
}

}  // namespace
