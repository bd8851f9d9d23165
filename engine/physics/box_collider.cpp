/*
 * Describes the box in world scale and asks for a refresh when its size changes.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::setSize(const glm::vec3& s) {
  m_Size = s;
  changed();
}

ShapeSpec BoxCollider::shapeSpec(const glm::vec3& s) const {
  ShapeSpec spec;
  spec.type = ShapeSpec::Type::Box;
  // A mirrored scale must not give negative edges, but the centre keeps its sign.
  spec.size = glm::abs(m_Size * s);
  spec.position = center() * s;
  return spec;
}

}  // namespace engine
