#pragma once
// Where a carried ball should go next so that it drops into the basket from above instead of
// catching on the rim: out to the side the ball is on, up to a clearance over the rim, across
// over the hoop, then down through it. Plain positions, x-y plane.
#include <glm/glm.hpp>

class DunkRoute {
 public:
  struct Settings {
    float hoopHalf = 0.8f;   // half the hoop's width (rim to rim)
    float ballRadius = 0.5f;
    float clearance = 1.3f;  // height of the ball's centre over the rim for the crossing
    float drop = 0.5f;       // how far under the rim the last point lies
  };

  DunkRoute() = default;
  explicit DunkRoute(Settings settings) : settings_(settings) {}

  // The next point for the ball's centre.
  glm::vec2 next(glm::vec2 ball, glm::vec2 basket) const;
  // The point over the hoop from which the ball drops; where the climb toward a basket heads.
  glm::vec2 over(glm::vec2 basket) const { return basket + glm::vec2(0.0f, settings_.clearance); }

 private:
  Settings settings_;
};
