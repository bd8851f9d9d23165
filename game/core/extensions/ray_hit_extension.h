#pragma once
#include <glm/glm.hpp>

namespace game {

class RayHitExtension {
 public:
  // True when the surface is tilted from level by less than maxSlopeAngle degrees, and not level.
  static bool IsSlopeAngle(const glm::vec3& normal, float maxSlopeAngle);
  template <typename Hit>
  requires requires(const Hit& h) { glm::vec3(h.normal); }
  static bool IsSlopeAngle(const Hit& hit, float maxSlopeAngle) {
    return IsSlopeAngle(glm::vec3(hit.normal), maxSlopeAngle);
  }
};

}  // namespace game
