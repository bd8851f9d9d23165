// What takes a press during play: every point of the screen must reach the input receiver
// (and so the figure's hands) except the settings button. The HUD's score block and wallet, the
// tutorial's hand, arrows and hint, the off-screen arrow and flying coins all lie over the play
// area at times; any of them that took presses would swallow a press on a hand beneath it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/collectable_manager.h"
#include "game/economy/collectable_wallet.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class PlayAreaTouchTest : public gametest::GameTest {
 protected:
  // The objects whose graphics may take a press: the receiver and the settings button.
  bool allowed(const engine::Graphic* g) {
    for (const engine::Transform* t = &g->transform(); t; t = t->parent()) {
      const std::string& name = t->gameObject()->name();
      if (name == "InputReceiver" || name == "ButtonSettings") return true;
    }
    return false;
  }
  // The names of the graphics that take a press anywhere on a 12-pixel grid.
  std::set<std::string> takers(int w, int h) {
    std::set<std::string> out;
    for (int y = 1; y < h; y += 12)
      for (int x = 1; x < w; x += 12)
        if (const engine::Graphic* g = engine::EventSystem::instance().raycast({x, y});
            g && !allowed(g))
          out.insert(g->gameObject()->name());
    return out;
  }
};

TEST_F(PlayAreaTouchTest, OnlyTheSettingsButtonTakesPressesFromThePlayArea) {
  struct Case {
    const char* name;
    int level;
    bool start;  // tap to start first
    int coins;   // coins sent flying to the wallet
  };
  for (const Case& c : {Case{"level 1, the tutorial's first hint", 1, false, 0},
                        Case{"level 1, playing", 1, true, 0}, Case{"level 2, playing", 2, true, 0},
                        Case{"level 4, coins flying", 4, true, 40}}) {
    SCOPED_TRACE(c.name);
    engine::Display::setScreenSize(540, 960);
    engine::Prefs::setInt("LevelSaving", c.level);
    loadGameScene();
    seconds(3.5);
    if (c.start) {
      engine::Input::sink().pointerDown({270, 120}, 0);
      engine::Input::sink().pointerUp({270, 120}, 0);
      seconds(1.0);
    }
    if (c.coins) {
      CollectableWallet* wallet = CollectableManager::Instance()->findWallet(eCollectable::Coin);
      ASSERT_NE(wallet, nullptr);
      engine::RectTransform* centre = wallet->targetTransform()
                                          ->rootCanvas()
                                          ->gameObject()
                                          ->getComponent<engine::RectTransform>();
      wallet->AddWithAnimation(c.coins, centre, [] {});
      seconds(0.3);
    }
    const std::set<std::string> bad = takers(540, 960);
    EXPECT_TRUE(bad.empty()) << "takes presses: " << *bad.begin();
    restartEngine();
  }
}

}  // namespace
