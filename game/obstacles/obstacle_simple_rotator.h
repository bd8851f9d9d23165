#pragma once
// Spins its object about its local y axis, one full turn every m_RotationTime seconds, for as
// long as it is active.
#include "engine/core/component.h"

namespace game {

class ObstacleSimpleRotator : public engine::Component {
  ENGINE_COMPONENT(ObstacleSimpleRotator, engine::Component)

 public:
  float rotationTime() const { return m_RotationTime; }
  bool isClockwise() const { return m_IsClockwise; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float m_RotationTime = 0.0f;
  bool m_IsClockwise = false;
};

}  // namespace game
