// A half-line: an origin and a direction (normalised when built through the constructor).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
  Ray() = default;
  Ray(const glm::vec3& o, const glm::vec3& d)
      : origin(o), direction(glm::length(d) > 1e-5f ? glm::normalize(d) : d) {}
  glm::vec3 getPoint(float distance) const { return origin + direction * distance; }

  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
