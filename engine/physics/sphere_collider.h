/*
 * A sphere-shaped collider that stores an unscaled radius and applies the scale only when its
 * shape is asked for.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider, Collider)
 public:
  float radius() const { return radius_; }
  void setRadius(float r);

  ShapeSpec shapeSpec(const glm::vec3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
