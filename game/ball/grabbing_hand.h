#pragma once
// A figure's hand as a ball catcher. Every frame a free hand that may take looks around itself;
// a ball in reach that may be taken is taken, out of the other side's hand if need be, and tied
// to the hand with a stiff spring. The hand keeps it until the ball scores or another hand
// takes it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/tween/tween.h"
#include "game/core/game_config.h"
#include "game/core/game_types.h"

namespace game {

class Ball;

class GrabbingHand : public engine::Component {
  ENGINE_COMPONENT(GrabbingHand, engine::Component)

 public:
  void Init(float time, ePlayerType playerType);
  // After the block time the hand may take again.
  void AllowToTake();

  bool IsBallInHand() const { return static_cast<bool>(m_Joint); }
  bool CanTake() const { return m_CanTake; }
  void setCanTake(bool value) { m_CanTake = value; }
  float blockTime() const { return m_BlockTime; }
  glm::vec4 ballColor() const { return m_BallColor; }
  ePlayerType PlayerType() const { return m_PlayerType; }
  // The ball this hand took last, if it still exists.
  game::Ball* lastBall() const;
  engine::SpringJoint* joint() const { return m_Joint.get(); }

  engine::Event<> onTaken;
  engine::Event<> onReleasedBall;

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  friend class GrabbingHandProbe;  // tests drive the frame step
  void tryToTake();
  void take(game::Ball& ball);
  void release();
  void createJointMove(engine::Rigidbody* body);
  static const GameplayVariablesEditor::GrabbingData& m_GrabbingData();

  float m_BlockTime = 1.0f;
  glm::vec4 m_BallColor{1.0f};
  engine::Ref<game::Ball> m_Ball;
  engine::Ref<engine::SpringJoint> m_Joint;
  engine::Tween m_DelayedCall;
  bool m_CanTake = true;
  ePlayerType m_PlayerType = ePlayerType::Player;  // for the event reports
  std::vector<engine::Collider*> m_Overlaps =
      std::vector<engine::Collider*>(32);  // scratch of tryToTake
};

}  // namespace game
