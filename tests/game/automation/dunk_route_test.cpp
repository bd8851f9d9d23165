// The path a carried ball takes into the basket: never up through the rim, never over the board.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/automation/dunk_route.h"

using namespace game;

namespace {

// Walks the route from `ball` by moving the ball straight to each next point, as a hand that
// keeps up would, until the point in the hoop (where the ball scores), and gives the points.
std::vector<glm::vec2> walk(const DunkRoute& r, glm::vec2 ball, glm::vec2 basket, int openSide) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 12; ++i) {
    const glm::vec2 next = r.next(ball, basket, openSide);
    points.push_back(next);
    if (std::abs(next.x - basket.x) < 1e-4f && next.y < basket.y) break;
    ball = next;
  }
  return points;
}

TEST(DunkRoute, EveryStartEndsDroppingThroughTheHoopFromAbove) {
  const DunkRoute r;
  const glm::vec2 basket{3.4f, 14.2f};
  struct Case {
    const char* what;
    glm::vec2 ball;
    int openSide;
  };
  const Case cases[] = {
      {"under the rim on the open side", {2.3f, 13.8f}, -1},
      {"level with the hoop, far out", {0.0f, 14.2f}, -1},
      {"high over the open side", {2.0f, 16.0f}, -1},
      {"behind the board", {4.9f, 16.2f}, -1},
      {"right under the hoop", {3.4f, 12.9f}, -1},
      {"both sides open", {5.0f, 13.0f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<glm::vec2> points = walk(r, c.ball, basket, c.openSide);
    ASSERT_FALSE(points.empty());
    // The last point lies in the hoop, under the rim; the one before it right above the hoop.
    const glm::vec2 last = points.back();
    EXPECT_NEAR(last.x, basket.x, 1e-4f);
    EXPECT_LT(last.y, basket.y);
    ASSERT_GE(points.size(), 2u);
    const glm::vec2 before = points[points.size() - 2];
    EXPECT_NEAR(before.x, basket.x, 0.3f);
    EXPECT_GT(before.y, basket.y + 0.5f);
    // Nothing on the way crosses to the board's side above the rim.
    for (const glm::vec2& p : points) {
      if (c.openSide == 0 || p.y <= basket.y) continue;
      EXPECT_GE((p.x - basket.x) * static_cast<float>(c.openSide), -0.3f) << p.x << ", " << p.y;
    }
  }
}

TEST(DunkRoute, TheClimbHeadsForTheOpenSide) {
  const DunkRoute r;
  EXPECT_LT(r.approach({3.4f, 14.2f}, -1).x, 3.4f);
  EXPECT_GT(r.approach({-6.6f, 14.5f}, 1).x, -6.6f);
  EXPECT_GT(r.approach({3.4f, 14.2f}, -1).y, 14.2f);
}

}  // namespace
