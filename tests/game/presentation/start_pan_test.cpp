// The look across the level before "Tap to start": each basket the start framing leaves off the
// screen comes well onto it, and the look is over, the view back on the figure, before the
// player's input goes live.
#include <gtest/gtest.h>

#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "game/ball/basket.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/player/player_input_handler.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/start_pan.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class StartPanTest : public gametest::GameTest {
 protected:
  void boot(int w, int h, int level) {
    // Set before the scene loads, because the screen's shape decides which baskets start out of
    // view.
    engine::Display::setScreenSize(w, h);
    engine::Prefs::setInt("LevelSaving", level);
    // Registered before the scene loads so that no jump is missed. The pan's state is copied
    // inside the handler, as by the time the test looks again it could have changed.
    m_Jumped = PlayerInputHandler::onJumped.add([this] {
      m_PanningAtJump = pan()->isPanning();
      m_OffsetAtJump = pan()->Offset();
      ++m_Jumps;
    });
    loadGameScene();
  }
  void TearDown() override {
    // The handler captures this fixture while the event is static, so it must be removed before
    // the fixture goes away.
    PlayerInputHandler::onJumped.remove(m_Jumped);
    GameTest::TearDown();
  }
  StartPan* pan() const {
    return CameraManager::Instance()->gameObject()->getComponent<StartPan>();
  }
  // Tests a single point, edges included. The depth check is needed because a point behind the
  // camera can still project inside the screen's bounds.
  bool onScreen(const glm::vec3& p) const {
    const glm::vec3 s = engine::Camera::main()->worldToScreenPoint(p);
    const glm::vec2 size = engine::Camera::screenSize();
    return s.z > 0 && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
  }

  engine::Event<>::Token m_Jumped = 0;
  int m_Jumps = 0;
  // This and the offset start at values the test rejects, so they pass only if the handler has
  // overwritten them.
  bool m_PanningAtJump = true;
  glm::vec2 m_OffsetAtJump{1.0f};
};

TEST_F(StartPanTest, OffScreenBasketsComeIntoViewAndTheLookEndsBeforeInputGoesLive) {
  boot(540, 960, 2);
  seconds(0.1);
  Level* level = LevelManager::Instance()->CurrentLevel();
  ASSERT_TRUE(level);
  std::vector<Basket*> baskets = level->gameObject()->getComponentsInChildren<Basket>();
  ASSERT_EQ(baskets.size(), 2u);
  std::vector<bool> offAtFirst, seen(baskets.size(), false);
  // Sampled early in the look, before it has brought the baskets in; the number of stops must
  // match this count.
  for (Basket* b : baskets) offAtFirst.push_back(!onScreen(b->transform().position()));
  ASSERT_TRUE(pan()->isPanning()) << "on this phone level 2's baskets start off the screen";
  EXPECT_EQ(pan()->stops(),
            static_cast<int>(std::count(offAtFirst.begin(), offAtFirst.end(), true)));
  // Steps frame by frame so that a basket seen only in passing still counts. A jump also ends the
  // loop, and the check on m_Jumps below then fails.
  while (pan()->isPanning() && m_Jumps == 0) {
    frames(1);
    for (size_t i = 0; i < baskets.size(); ++i)
      seen[i] = seen[i] || onScreen(baskets[i]->transform().position());
  }
  for (size_t i = 0; i < baskets.size(); ++i) EXPECT_TRUE(seen[i]) << "basket " << i;
  EXPECT_EQ(m_Jumps, 0) << "the look ended before the start jump did";
  seconds(1.0);
  ASSERT_EQ(m_Jumps, 1);
  EXPECT_FALSE(m_PanningAtJump);
  // Compared exactly: the offset must be back at zero, not merely close to it.
  EXPECT_EQ(m_OffsetAtJump, glm::vec2(0.0f));
  // The view is the follow camera's own again.
  engine::FollowCamera* follow = CameraManager::Instance()->playerCamera();
  EXPECT_EQ(follow->viewOffset(), glm::vec3(0.0f));
  EXPECT_EQ(engine::Camera::main()->transform().position(), follow->transform().position());
}

TEST_F(StartPanTest, NoLookWhereTheBasketsAreAlreadyOnTheScreen) {
  // At 3:4 this screen is wider for its height than the 9:16 one above, and the same level 2 fits
  // its baskets in from the start.
  boot(1536, 2048, 2);
  seconds(0.2);
  EXPECT_FALSE(pan()->isPanning());
  EXPECT_EQ(pan()->stops(), 0);
  EXPECT_EQ(pan()->Offset(), glm::vec2(0.0f));
}

}  // namespace
