// The figure under a finger, on the real climbing level at several screens: how far from a
// hand a press still picks it, that the hand ends where the finger ends after a drag, and that
// the holds stay put on the screen while the finger aims.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/display.h"
#include "game/ball/ball.h"
#include "game/ball/grabbing_hand.h"
#include "tests/game/player/climbing_fixture.h"

using namespace game;

using namespace climbtest;

namespace {

struct Screen {
  int width, height;
  float dpi;
};

class TouchOnScreen : public ClimbingTest {
 protected:
  void start(const Screen& s) {
    engine::Display::setScreenSize(s.width, s.height);
    engine::Display::setDpi(s.dpi);
    services({"levels/climb_1.json"});
    ASSERT_TRUE(loadLevel(1));
    waitForJumpEnd();
    frames(30);
    m_Steering = player()->gameObject()->getComponent<PlayerInputHandler>();
    ASSERT_TRUE(m_Steering);
  }
  engine::Camera* camera() const { return CameraManager::Instance()->MainCamera(); }
  // The point of the plane z = depth under a screen point.
  glm::vec3 underFinger(glm::vec2 p, float depth) const {
    const engine::Ray r = camera()->screenPointToRay(glm::vec3(p, 0));
    return r.origin + r.direction * ((depth - r.origin.z) / r.direction.z);
  }
  // The farthest distance (pixels) at which presses all around hand i still pick it.
  float pickReach(int i) const {
    const glm::vec2 at = screenOf(hand(i)->transform().position());
    float reach = 0;
    for (float r = 1; r < 200; r += 1) {
      for (int k = 0; k < 16; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
        if (m_Steering->pickHand(at + r * glm::vec2(std::cos(a), std::sin(a))) != hand(i))
          return reach;
      }
      reach = r;
    }
    return reach;
  }

  PlayerInputHandler* m_Steering = nullptr;
};

// A fingertip's 5 mm at the screen's density picks the hand, on a phone and on a tablet.
TEST_F(TouchOnScreen, APressWithinFiveMillimetresOfAHandPicksIt) {
  for (const Screen s : {Screen{540, 960, 160}, Screen{1536, 2048, 264}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " at " << s.dpi << " dpi");
    TearDown();
    SetUp();
    start(s);
    const float wanted = 5.0f / 25.4f * s.dpi;
    for (int i = 0; i < 2; ++i) {
      const float reach = pickReach(i);
      std::printf("pick area %dx%d at %.0f dpi, hand %d: %.0f px = %.1f mm around the hand\n",
                  s.width, s.height, s.dpi, i, reach, reach / s.dpi * 25.4f);
      EXPECT_GE(reach, std::floor(wanted));
      // ... and not much more: a press well away from both hands picks nothing.
      EXPECT_LE(reach, wanted + 2.0f);
    }
  }
}

// Two hands close together on the screen: the nearer one is picked.
TEST_F(TouchOnScreen, OfTwoCloseHandsTheNearerIsPicked) {
  testLevel("close", miniLevel("Close", {miniFigure("Figure", {0, 3, 0})}));
  services({"test/close.json"});
  ASSERT_TRUE(loadLevel(1));
  frames(3);  // the camera has taken over; the figure is still frozen
  PlayerMainBodyPart* body = player();
  ASSERT_TRUE(body);
  // Hands 0.3 units apart: about 19 pixels at this scale, both within a fingertip of the middle.
  hand(0)->transform().setPosition({-0.15f, 3, 0});
  hand(1)->transform().setPosition({0.15f, 3, 0});
  frames(1);
  auto* steer = body->gameObject()->getComponent<PlayerInputHandler>();
  const glm::vec2 a = screenOf(hand(0)->transform().position()),
                  b = screenOf(hand(1)->transform().position());
  ASSERT_LT(glm::length(a - b), PlayerInputHandler::pickRadiusPixels());
  EXPECT_EQ(steer->pickHand(a + (b - a) * 0.4f), hand(0));
  EXPECT_EQ(steer->pickHand(a + (b - a) * 0.6f), hand(1));
  EXPECT_EQ(steer->pickHand(a - glm::vec2(0, 60)), nullptr);
}

// A ball in the hand is drawn over the hand and hides most of it: a press on the ball picks the
// hand holding it, even where the press is beyond a fingertip from every hand.
TEST_F(TouchOnScreen, APressOnTheHeldBallPicksTheHandHoldingIt) {
  start({540, 960, 160});
  GameManager::onLevelStarted.raise();  // the ball may be taken once the level runs
  game::Ball* ball = level()->Ball();
  ASSERT_TRUE(ball);
  auto* grabbing = hand(0)->gameObject()->getComponent<GrabbingHand>();
  ASSERT_TRUE(grabbing);
  ball->gameObject()->getComponent<engine::Rigidbody>()->setPosition(
      hand(0)->transform().position() + glm::vec3(0, -0.2f, 0));
  frames(20);
  ASSERT_TRUE(grabbing->IsBallInHand());

  const glm::vec3 centre = ball->transform().position();
  const glm::vec2 onScreen = screenOf(centre);
  const auto* sphere = ball->gameObject()->getComponent<engine::SphereCollider>();
  ASSERT_TRUE(sphere);
  const float radiusPx =
      glm::length(screenOf(centre + glm::vec3(sphere->radius(), 0, 0)) - onScreen);
  const float pickPx = PlayerInputHandler::pickRadiusPixels();
  const glm::vec2 handAt = screenOf(hand(0)->transform().position());
  const glm::vec2 otherAt = screenOf(hand(1)->transform().position());
  // Around the ball's rim, just inside it and just outside it.
  int inside = 0;
  for (int k = 0; k < 16; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    for (const float at : {0.8f, 1.3f}) {
      const glm::vec2 press = onScreen + dir * (radiusPx * at);
      if (glm::length(press - handAt) <= pickPx || glm::length(press - otherAt) <= pickPx) continue;
      SCOPED_TRACE(testing::Message() << "press at " << at << " of the ball's radius, angle " << k);
      EXPECT_EQ(m_Steering->pickHand(press), at < 1.0f ? hand(0) : nullptr);
      if (at < 1.0f) ++inside;
    }
  }
  // The ball shows well beyond the hand's own pick area, or this proves nothing.
  EXPECT_GT(inside, 0);
  std::printf("held ball: %.0f px radius, %.0f px from its hand; pick %.0f px\n", radiusPx,
              glm::length(onScreen - handAt), pickPx);
}

// A one-second drag of the finger: the hand ends under it, and the holds do not slide while
// the finger aims, on a small phone, a large phone and a tablet screen.
TEST_F(TouchOnScreen, TheHandEndsUnderTheFingerAndTheHoldsStayPut) {
  for (const Screen s : {Screen{540, 960, 160}, Screen{1080, 1920, 160}, Screen{1080, 1920, 420},
                         Screen{1536, 2048, 160}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    TearDown();
    SetUp();
    start(s);
    // Hand 0 across toward the other hand, within the arm's reach: 0.4 in right
    // (a unit of world, with DragMultiplier 2.5).
    const glm::vec3 from = hand(0)->transform().position();
    const glm::vec2 press = screenOf(from);
    const glm::vec2 drag = glm::vec2(0.4f, 0.0f) * s.dpi;
    engine::Transform* hold = level()->transform().find("Hold_2");
    ASSERT_TRUE(hold);
    pointerDown(press);
    ASSERT_EQ(m_Steering->activeHand(), hand(0));
    const glm::vec2 holdBefore = screenOf(hold->position());
    for (int k = 1; k <= 60; ++k) {
      pointerMove(press + drag * (static_cast<float>(k) / 60.0f));
      frames(1);
    }
    frames(20);  // the finger rests; the hand settles
    const glm::vec2 holdAfter = screenOf(hold->position());
    const glm::vec3 target = underFinger(m_Pointer, from.z);
    const float miss = glm::length(glm::vec2(hand(0)->transform().position() - target));
    // The point the hand is pulled to is the one under the finger (the pull's own lag aside).
    const float aim = glm::length(glm::vec2(m_Steering->DesiredPosition() - target));
    EXPECT_LT(aim, 0.05f);
    const float slide = glm::length(holdAfter - holdBefore);
    std::printf(
        "%dx%d: desired point %.3f and hand %.3f units from the point under the finger; a hold "
        "slid "
        "%.1f px while aiming\n",
        s.width, s.height, aim, miss, slide);
    EXPECT_LT(miss, 0.5f);
    EXPECT_LT(slide, 3.0f);
    pointerUp();
  }
}

}  // namespace
