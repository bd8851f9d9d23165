/*
 * Scales a sphere's radius and centre into a ShapeSpec.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float r) {
  m_Radius = r;
  changed();
}

ShapeSpec SphereCollider::shapeSpec(const glm::vec3& s) const {
  ShapeSpec spec;
  spec.type = ShapeSpec::Type::Sphere;
  // A sphere cannot stretch, so the largest axis wins: 0.5 at scale (1, -3, 2) gives 1.5.
  spec.radius = m_Radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  spec.position = center() * s;
  return spec;
}

}  // namespace engine
