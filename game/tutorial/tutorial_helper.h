#pragma once
// Marks the tutorial level's three target points: where the first and the second hand are to
// be dragged, and the point the off-screen pointer shows while the ball is carried.
#include "engine/core/transform.h"

namespace game {

class TutorialHelper : public engine::Component {
  ENGINE_COMPONENT(TutorialHelper, engine::Component)

 public:
  engine::Transform* FirstMovingPoint() const { return m_FirstMovingPoint.get(); }
  engine::Transform* SecondMovingPoint() const { return m_SecondMovingPoint.get(); }
  engine::Transform* BasketPoint() const { return m_BasketPoint.get(); }

 private:
  engine::Ref<engine::Transform> m_FirstMovingPoint;
  engine::Ref<engine::Transform> m_SecondMovingPoint;
  engine::Ref<engine::Transform> m_BasketPoint;
};

}  // namespace game
