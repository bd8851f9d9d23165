#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius() const { return m_Radius; }
  void setRadius(float r);
  // Full height, both caps included.
  float height() const { return m_Height; }
  void setHeight(float h);
  // Axis of the capsule in local space: 0 = x, 1 = y, 2 = z.
  int direction() const { return m_Direction; }
  void setDirection(int axis);

  ShapeSpec shapeSpec(const glm::vec3& lossyScale) const override;

 private:
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
  int m_Direction = 1;
};

}  // namespace engine
