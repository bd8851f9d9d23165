#pragma once
// Picks where a hand of the opponent wanders when it found nothing to hold: a random point on a
// circle of the hand's reach around a given point, at that point's depth. It also keeps a small
// countdown that the states reset on every arrival.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class DesiredPositionChanger : public engine::Component {
  ENGINE_COMPONENT(DesiredPositionChanger, engine::Component)

 public:
  glm::vec3 GetPosition(const glm::vec3& initialPosition);
  void ResetPosition() { m_Timer = 0.0f; }
  // While the countdown runs it lowers it by the frame time and answers false; otherwise it
  // restarts it at delay and answers true.
  bool isNeedToChangePosition(float delay);
  glm::vec3 lastPosition() const { return m_LastPosition; }
  float timer() const { return m_Timer; }

 protected:
  void onEnable() override { m_Timer = 0.0f; }

 private:
  float m_Timer = 0.0f;
  glm::vec3 m_LastPosition{0.0f};
};

}  // namespace game
