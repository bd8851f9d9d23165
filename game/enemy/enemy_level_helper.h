#pragma once
// The opponent's points in a level: where it gathers once it has the ball (HandsPoint), where it
// brings the ball next (ThrowPoint) and last (DunkPoint), and the holds it may retreat to, each
// carrying its anchor point as its first child.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class Stickable;

class EnemyLevelHelper : public engine::Component {
  ENGINE_COMPONENT(EnemyLevelHelper, engine::Component)

 public:
  engine::Transform* HandsPoint() const { return m_HandsPoint.get(); }
  engine::Transform* ThrowPoint() const { return m_ThrowPoint.get(); }
  engine::Transform* DunkPoint() const { return m_DunkPoint.get(); }
  const std::vector<engine::Ref<Stickable>>& defenceStickables() const {
    return m_DefenceStickables;
  }

  // The anchor of a random defence hold, drawn anew at each call. None when the list is empty
  // (warned about once) or the drawn hold is gone or has no anchor.
  engine::Transform* getRandomDefencePoint();

  void resolveReferences() override;

 private:
  engine::Transform* getRandom(const std::vector<engine::Ref<Stickable>>& stickables);

  std::vector<engine::Ref<Stickable>> m_DefenceStickables;
  engine::Ref<engine::Transform> m_HandsPoint;
  engine::Ref<engine::Transform> m_ThrowPoint;
  engine::Ref<engine::Transform> m_DunkPoint;
  bool m_WarnedEmpty = false;
};

}  // namespace game
