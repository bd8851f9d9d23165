#pragma once
// Swings its "swing axe" child half a turn about its local z axis, rests, swings it back to the
// local angles (0, 0, -90), rests, for as long as it is active.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace game {

class SwingAxe : public engine::Component {
  ENGINE_COMPONENT(SwingAxe, engine::Component)

 public:
  static constexpr glm::vec3 kRestAngles{0.0f, 0.0f, -90.0f};

  engine::Transform* target() const { return m_Target.get(); }
  void resolveReferences() override;

  // The turn that takes `from` to `to` the short way (as axis times angle, radians). When both
  // ways are a half turn, it turns about -z, back against a swing that went about +z.
  static glm::vec3 returnTurn(const glm::quat& from, const glm::quat& to);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Tween swingBack(engine::Transform& target, float duration);

  float m_SwingTime = 0.0f;
  float m_StandingDelay = 0.0f;
  engine::Ref<engine::Transform> m_Target;  // "swing axe"
  engine::Sequence m_Tween;
};

}  // namespace game
