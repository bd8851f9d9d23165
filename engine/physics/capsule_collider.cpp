/*
 * Describes a capsule scaled by the object's world scale, and asks for a refresh when its radius,
 * height or axis changes.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float r) {
  m_Radius = r;
  changed();
}

void CapsuleCollider::setHeight(float h) {
  m_Height = h;
  changed();
}

void CapsuleCollider::setDirection(int axis) {
  m_Direction = std::clamp(axis, 0, 2);
  changed();
}

ShapeSpec CapsuleCollider::shapeSpec(const glm::vec3& s) const {
  ShapeSpec spec;
  spec.type = ShapeSpec::Type::Capsule;
  int axis = std::clamp(m_Direction, 0, 2);
  glm::vec3 a = glm::abs(s);
  // The axis scale stretches the height; the larger of the other two widens it.
  float across = axis == 0   ? std::max(a.y, a.z)
                 : axis == 1 ? std::max(a.x, a.z)
                             : std::max(a.x, a.y);
  spec.radius = m_Radius * across;
  // Height includes both caps, so it cannot be below the diameter. Radius 0.5 and height 2 along y
  // at scale (3, 1, 1) give radius 1.5 and height 3, a sphere.
  spec.height = std::max(m_Height * a[axis], 2.0f * spec.radius);
  spec.direction = axis;
  spec.position = center() * s;
  return spec;
}

}  // namespace engine
