#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider)
 public:
  // Full edge lengths in local space.
  glm::vec3 size() const { return m_Size; }
  void setSize(const glm::vec3& s);

  ShapeSpec shapeSpec(const glm::vec3& lossyScale) const override;

 private:
  glm::vec3 m_Size{1.0f};
};

}  // namespace engine
