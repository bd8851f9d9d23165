#pragma once
// Slides its "small moving grinder" child from its local x to the mirrored x and back, resting
// at each end, for as long as it is active.
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace game {

class SmallMovingGrinder : public engine::Component {
  ENGINE_COMPONENT(SmallMovingGrinder, engine::Component)

 public:
  engine::Transform* target() const { return m_Target.get(); }
  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float m_MovingTime = 0.0f;
  float m_FirstPointDelay = 0.0f;
  float m_SecondPointDelay = 0.0f;
  engine::Ref<engine::Transform> m_Target;  // "small moving grinder"
  engine::Sequence m_Tween;
};

}  // namespace game
