#include "game/automation/dunk_route.h"

#include <algorithm>
#include <cmath>

namespace game {

glm::vec2 DunkRoute::approach(glm::vec2 basket, int openSide) const {
  return basket + glm::vec2(static_cast<float>(openSide) * outside(), m_Settings.clearance);
}

glm::vec2 DunkRoute::next(glm::vec2 ball, glm::vec2 basket, int openSide) const {
  const glm::vec2 d = ball - basket;
  const float ballSide = d.x < 0.0f ? -1.0f : 1.0f;
  const float out = outside();
  const bool behind =
      openSide != 0 && ballSide != static_cast<float>(openSide) && std::abs(d.x) > 0.3f;
  // Over the hoop and high enough: straight down through it.
  if (std::abs(d.x) < 0.3f && d.y > 0.2f) return basket - glm::vec2(0.0f, m_Settings.drop);
  // Behind the board: down on this side, then under the basket to the open side.
  if (behind) {
    if (d.y > -m_Settings.under + 0.3f)
      return basket + glm::vec2(ballSide * out, -m_Settings.under);
    return basket + glm::vec2(static_cast<float>(openSide) * out, -m_Settings.under);
  }
  // High enough to cross the rim: over the hoop.
  if (d.y > m_Settings.clearance - 0.35f) return basket + glm::vec2(0.0f, m_Settings.clearance);
  const float side = openSide != 0 ? static_cast<float>(openSide) : ballSide;
  // Beside the basket, clear of the rim: rise on that side.
  if (std::abs(d.x) >= out - 0.2f) return basket + glm::vec2(side * out, m_Settings.clearance);
  // Under or against the rim: out to the side first, no higher than where the ball is.
  return basket + glm::vec2(side * (out + 0.3f), std::min(d.y, -m_Settings.ballRadius - 0.3f));
}

}  // namespace game
