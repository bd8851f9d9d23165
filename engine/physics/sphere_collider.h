/*
 * Keeps a sphere's radius before scaling; shapeSpec() applies the scale passed in, and setRadius()
 * calls changed() after each edit.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider, Collider)
 public:
  float radius() const { return m_Radius; }
  void setRadius(float r);

  ShapeSpec shapeSpec(const glm::vec3& lossyScale) const override;

 private:
  float m_Radius = 0.5f;
};

}  // namespace engine
