#include "game/ball/grabbing_hand.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "game/ball/ball.h"
#include "game/core/event_tap.h"

namespace game {

namespace {
const char* sideName(ePlayerType side) { return side == ePlayerType::Player ? "player" : "enemy"; }
}  // namespace

const GameplayVariablesEditor::GrabbingData& GrabbingHand::m_GrabbingData() {
  return GameConfig::current().GamePlay.Grabbing;
}

game::Ball* GrabbingHand::lastBall() const { return m_Ball.get(); }

void GrabbingHand::Init(float time, ePlayerType playerType) {
  m_BlockTime = time;
  m_PlayerType = playerType;
  const auto& colors = m_GrabbingData().ColorData;
  m_BallColor = playerType == ePlayerType::Player ? colors.PlayerColor : colors.EnemyColor;
}

void GrabbingHand::AllowToTake() {
  // An earlier call still pending is left to run; both set the same value. Each is tied to this
  // hand, so none fires on a hand that is gone or inactive.
  engine::Ref<GrabbingHand> self(this);
  m_DelayedCall =
      engine::Tweens::delayedCall(m_BlockTime, [self] {
        if (GrabbingHand* hand = self.get()) hand->m_CanTake = true;
      }).setLink(engine::Ref<engine::Component>(this), engine::LinkBehaviour::KillOnDisable);
}

void GrabbingHand::onEnable() { m_CanTake = true; }

void GrabbingHand::onDisable() {
  if (game::Ball* ball = m_Ball.get()) ball->onReleased.remove(this, &GrabbingHand::release);
  m_DelayedCall.kill();
}

void GrabbingHand::update() { tryToTake(); }

void GrabbingHand::tryToTake() {
  if (IsBallInHand() || !m_CanTake) return;
  // Asked every frame: the list is the hand's own and keeps its capacity.
  engine::Physics::overlapSphereNonAlloc(transform().position(), m_GrabbingData().CheckingRadius,
                                         m_Overlaps);
  for (engine::Collider* collider : m_Overlaps) {
    if (!collider) continue;
    game::Ball* ball = collider->gameObject()->getComponent<game::Ball>();
    if (!ball || !ball->CanTake()) continue;
    take(*ball);
    // One take per look: a ball reached through several colliders is still taken once.
    break;
  }
}

void GrabbingHand::take(game::Ball& ball) {
  m_Ball = &ball;
  ball.RemoveFromHand(m_BallColor);
  // After the release above, so the take does not release this hand itself.
  ball.onReleased.add(this, &GrabbingHand::release);
  EventTap::raised("onTaken", sideName(m_PlayerType));
  onTaken.raise();
  createJointMove(ball.Rigidbody());
}

void GrabbingHand::createJointMove(engine::Rigidbody* body) {
  if (m_Joint) return;
  const auto& data = m_GrabbingData();
  auto* joint = gameObject()->addComponent<engine::SpringJoint>();
  joint->setConnectedBody(body);
  joint->setSpring(data.Spring);
  joint->setDamper(data.Damper);
  joint->setMaxDistance(data.MaxDistance);
  joint->setMinDistance(data.MinDistance);
  joint->setTolerance(data.Tolerance);
  joint->setAutoConfigureConnectedAnchor(data.AutoConfigureConnectedAnchor);
  joint->setAnchor(data.Anchor);
  joint->setConnectedAnchor(data.ConnectedAnchor);
  m_Joint = joint;
}

void GrabbingHand::release() {
  if (!IsBallInHand()) return;
  EventTap::raised("onReleasedBall", sideName(m_PlayerType));
  onReleasedBall.raise();
  // The ball may have gone first; then there is nothing to unsubscribe from.
  if (game::Ball* ball = m_Ball.get()) ball->onReleased.remove(this, &GrabbingHand::release);
  engine::destroy(m_Joint.get());
  m_Joint.reset();
}

}  // namespace game
