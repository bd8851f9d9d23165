// How quickly the pull brings the real figure's hand to a desired point 2 units away, counted in
// physics steps from the step in which the desired point moved there.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/game/player/climbing_fixture.h"

using namespace climbtest;

namespace {

class StepCounter : public engine::Component {
 public:
  int steps = 0;

 protected:
  void fixedUpdate() override { ++steps; }
};

class HandReachTest : public ClimbingTest, public testing::WithParamInterface<glm::vec2> {};

TEST_P(HandReachTest, TheHandReachesATargetTwoUnitsAwayWithinASecond) {
  const glm::vec2 direction = GetParam();
  services({"levels/climb_1.json"});
  ASSERT_TRUE(loadLevel(1));
  waitForJumpEnd();
  frames(30);
  auto* counter = engine::GameObject::create("Counter")->addComponent<StepCounter>();
  auto* steering = player()->gameObject()->getComponent<PlayerInputHandler>();
  StickablePart* h = hand(0);
  const glm::vec3 from = h->transform().position();
  const glm::vec3 target = from + glm::vec3(direction * 2.0f, 0.0f);
  pointerDown(screenOf(from));
  ASSERT_EQ(steering->activeHand(), h);
  // At once: 2 units of desired point are 2 x 160 / 2.5 pixels of drag.
  pointerMove(m_Pointer + direction * 2.0f * 64.0f);
  int moved = -1, within25 = -1, within10 = -1;
  while (counter->steps < 100 && within10 < 0) {
    frames(1);
    if (moved < 0 && glm::length(steering->DesiredPosition() - target) < 1e-3f)
      moved = counter->steps;
    const float d = glm::length(h->transform().position() - target);
    if (moved >= 0 && within25 < 0 && d < 0.25f) within25 = counter->steps - moved;
    if (moved >= 0 && within10 < 0 && d < 0.1f) within10 = counter->steps - moved;
  }
  std::printf(
      "hand reach, 2 units toward (%.1f, %.1f): %d steps to within 0.25, %d to within 0.1\n",
      direction.x, direction.y, within25, within10);
  RecordProperty("stepsToWithin25cm", within25);
  RecordProperty("stepsToWithin10cm", within10);
  // The arm does not stretch: a target at the end of its reach is met to within a quarter unit,
  // after the pull has turned the figure toward it (about a second at worst, up and to the side).
  ASSERT_GE(moved, 0);
  EXPECT_GE(within25, 0);
  EXPECT_LE(within25, 60);
}

INSTANTIATE_TEST_SUITE_P(Directions, HandReachTest,
                         testing::Values(glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(0.6f, 0.8f)),
                         [](const testing::TestParamInfo<glm::vec2>& p) {
                           return p.param.x == 0   ? std::string("Up")
                                  : p.param.y == 0 ? "Right"
                                                   : "UpAndRight";
                         });

}  // namespace
