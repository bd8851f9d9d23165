#include "game/ball/tutorial_ball.h"

#include "game/core/event_tap.h"
#include "game/core/game_config.h"

namespace game {

engine::Event<> TutorialBall::onTaken;

void TutorialBall::onLevelStarted() {
  // Only the whistle: the ball keeps hanging where it was placed until a hand takes it.
  playSFX(GameConfig::current().Audio.WhistleSound);
}

void TutorialBall::RemoveFromHand(std::optional<glm::vec4> color) {
  EventTap::raised("TutorialBall.onTaken");
  onTaken.raise();
  if (engine::Rigidbody* rb = m_Rigidbody.get()) rb->setKinematic(false);
  Ball::RemoveFromHand(color);
}

}  // namespace game
