#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  // Full height, both caps included.
  float height() const { return height_; }
  void setHeight(float h);
  // Axis of the capsule in local space: 0 = x, 1 = y, 2 = z.
  int direction() const { return direction_; }
  void setDirection(int axis);

  ShapeSpec shapeSpec(const glm::vec3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
