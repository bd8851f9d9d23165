/*
 * Describes a box for the physics code from its local size, centre and the object's scale.
 */
#include "engine/physics/box_collider.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_REGISTER(BoxCollider, "BoxCollider") { t.field("size", &BoxCollider::size_); }

void BoxCollider::setSize(const glm::vec3& s) {
  size_ = s;
  changed();
}

ShapeSpec BoxCollider::shapeSpec(const glm::vec3& s) const {
  ShapeSpec spec;
  spec.type = ShapeSpec::Type::Box;
  // A mirrored scale must not give negative edges: size 2 at scale -3 becomes 6, while the centre
  // keeps the sign.
  spec.size = glm::abs(size_ * s);
  spec.position = center() * s;
  return spec;
}

}  // namespace engine
