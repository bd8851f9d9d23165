#include "game/automation/dunk_route.h"

#include <cmath>

glm::vec2 DunkRoute::next(glm::vec2 ball, glm::vec2 basket) const {
  const glm::vec2 d = ball - basket;
  const float side = d.x < 0.0f ? -1.0f : 1.0f;
  const float outside = settings_.hoopHalf + settings_.ballRadius + 0.4f;
  // Over the hoop and high enough: straight down through it.
  if (std::abs(d.x) < 0.3f && d.y > 0.2f) return basket - glm::vec2(0.0f, settings_.drop);
  // High enough to cross the rim: over the hoop.
  if (d.y > settings_.clearance - 0.35f) return over(basket);
  // Beside the basket, clear of the rim: rise on that side.
  if (std::abs(d.x) >= outside - 0.2f) return basket + glm::vec2(side * outside, settings_.clearance);
  // Under or against the rim: out to the side first, no higher than where the ball is.
  return basket + glm::vec2(side * (outside + 0.3f), std::min(d.y, -settings_.ballRadius - 0.3f));
}
