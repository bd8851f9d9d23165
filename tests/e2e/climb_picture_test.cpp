// The climbing level as the window shows it, after a few moves: the follow camera keeps the
// player's figure in the picture. Writes the picture to $GRIPDUNK_SCREENSHOT when that is set.
// Skipped where no OpenGL ES 3 context can be made (run with SDL_VIDEODRIVER=offscreen).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/bitmap.h"
#include "engine/render/scene_renderer.h"
#include "engine/window/window.h"
#include "tests/game/player/climbing_fixture.h"

using namespace climbtest;

namespace {

class ClimbPicture : public ClimbingTest {};

TEST_F(ClimbPicture, TheFollowCameraKeepsTheClimbingFigureInThePicture) {
  engine::WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::create(settings, &error);
  if (!window) GTEST_SKIP() << "no OpenGL ES 3 context available (" << error << ")";

  services({"levels/climb_1.json"});
  ASSERT_TRUE(loadLevel(1));
  waitForJumpEnd();
  frames(30);
  for (int i : {0, 1}) {
    StickablePart* h = hand(i);
    const glm::vec3 hold = level()->transform().find("Hold_" + std::to_string(2 + i))->position();
    const glm::vec3 from = h->transform().position();
    pointerDown(screenOf(from));
    pointerMove(m_Pointer + glm::vec2(hold - from) * 64.0f);
    // A second on the hold: the pull has to lift the figure there.
    frames(60);
    pointerUp();
    frames(30);
  }
  ASSERT_TRUE(hand(0)->IsSticked() && hand(1)->IsSticked());

  engine::SceneRenderer scene;
  engine::RenderFrame frame;
  scene.build(frame);
  window->render(frame);
  const engine::Bitmap picture = window->renderer().readPixels(window->drawableSize());
  if (const char* path = std::getenv("GRIPDUNK_SCREENSHOT")) {
    EXPECT_TRUE(window->writeScreenshot(path));
    std::printf("screenshot: %s\n", path);
  }
  window->present();

  // The player's shirt colour (#338cff) around the spine's place on the screen.
  const glm::vec2 spine = screenOf(player()->Spine()->position());
  const float scaleX = static_cast<float>(picture.width) / 540.0f;
  const float scaleY = static_cast<float>(picture.height) / 960.0f;
  int shirt = 0;
  for (int dy = -20; dy <= 20; dy += 2)
    for (int dx = -20; dx <= 20; dx += 2) {
      const int x = static_cast<int>((spine.x + static_cast<float>(dx)) * scaleX);
      const int y = static_cast<int>((spine.y + static_cast<float>(dy)) * scaleY);
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      const std::uint8_t* p = picture.pixel(x, y);
      if (p[2] > p[0] + 60 && p[2] > p[1] + 20) ++shirt;
    }
  EXPECT_GT(shirt, 20);
  EXPECT_GT(spine.y, 960.0f * 0.2f);
  EXPECT_LT(spine.y, 960.0f * 0.8f);
}

}  // namespace
