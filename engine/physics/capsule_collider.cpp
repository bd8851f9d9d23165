/*
 * Describes a capsule for the physics code, turning a possibly uneven object scale into one radius
 * and one height.
 */
#include "engine/physics/capsule_collider.h"
#include "engine/core/reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER(CapsuleCollider, "CapsuleCollider") {
  t.field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  changed();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  changed();
}

void CapsuleCollider::setDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  changed();
}

ShapeSpec CapsuleCollider::shapeSpec(const glm::vec3& s) const {
  ShapeSpec spec;
  spec.type = ShapeSpec::Type::Capsule;
  // Clamped again because direction_ is also registered as a field, which does not go through
  // setDirection, and it indexes a below.
  int axis = std::clamp(direction_, 0, 2);
  glm::vec3 a = glm::abs(s);
  // The axis scale stretches the height; the larger of the other two widens it.
  float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  spec.radius = radius_ * across;
  // The height never drops below the two caps: radius 0.5, height 2 along y at scale (3, 1, 1)
  // gives radius 1.5 and height 3, a sphere.
  spec.height = std::max(height_ * a[axis], 2.0f * spec.radius);
  spec.direction = axis;
  spec.position = center() * s;
  return spec;
}

}  // namespace engine
