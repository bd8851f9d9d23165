#include "game/core/extensions/ray_hit_extension.h"

#include <algorithm>
#include <cmath>

namespace game {

// A normal of (0, 1, 1) gives 1 / 1.414, so 45 degrees: true for a limit of 50. A near-zero normal
// keeps angle 0 and yields false.
bool RayHitExtension::IsSlopeAngle(const glm::vec3& normal, float maxSlopeAngle) {
  const glm::vec3 up(0, 1, 0);
  const float lengths = std::sqrt(glm::dot(up, up) * glm::dot(normal, normal));
  float angle = 0;
  if (lengths >= 1e-15f)
    angle = std::acos(std::clamp(glm::dot(up, normal) / lengths, -1.0f, 1.0f)) * 57.29578f;
  return angle < maxSlopeAngle && angle != 0.0f;
}

}  // namespace game
