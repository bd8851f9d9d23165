#pragma once
// Sets up a figure's grabbing hands with its side and block time, and makes them act together:
// once one takes the ball none takes again until the ball is lost, and after a loss all of them
// wait the block time.
#include <vector>

#include "engine/core/component.h"
#include "game/core/game_types.h"

namespace game {

class GrabbingHand;

class GrabbingHandler : public engine::Component {
  ENGINE_COMPONENT(GrabbingHandler, engine::Component)

 public:
  ePlayerType PlayerType() const { return m_PlayerType; }
  float blockTime() const { return m_BlockTime; }
  const std::vector<engine::Ref<GrabbingHand>>& grabbingHands() const { return m_GrabbingHands; }
  // The hand that holds the ball now, if any.
  GrabbingHand* handWithBall() const;

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void onTakenBall();
  void allowToTake();

  float m_BlockTime = 1.0f;
  ePlayerType m_PlayerType = ePlayerType::Player;
  std::vector<engine::Ref<GrabbingHand>> m_GrabbingHands;
};

}  // namespace game
