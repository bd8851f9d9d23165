#pragma once
// Where a carried ball should go next so that it drops into the basket from above instead of
// catching on the rim or the board: to the basket's open side (going under the basket when the
// ball is behind the board), up to a clearance over the rim, across over the hoop, then down
// through it. Plain positions, x-y plane.
#include <glm/glm.hpp>

namespace game {

class DunkRoute {
 public:
  struct Settings {
    float hoopHalf = 0.8f;  // half the hoop's width (rim to rim)
    float ballRadius = 0.5f;
    float clearance = 1.3f;  // height of the ball's centre over the rim for the crossing
    float drop = 0.5f;       // how far under the rim the last point lies
    float under = 2.0f;      // depth under the rim at which the ball passes beneath the basket
  };

  DunkRoute() = default;
  explicit DunkRoute(Settings settings) : m_Settings(settings) {}

  // The next point for the ball's centre. `openSide` is the side (-1 left, +1 right) from which
  // the hoop can be reached, 0 when both are open.
  glm::vec2 next(glm::vec2 ball, glm::vec2 basket, int openSide) const;
  // Where the climb toward a basket heads: beside the hoop on its open side, a little above it.
  glm::vec2 approach(glm::vec2 basket, int openSide) const;

 private:
  float outside() const { return m_Settings.hoopHalf + m_Settings.ballRadius + 0.4f; }
  Settings m_Settings;
};

}  // namespace game
