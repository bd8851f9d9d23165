/*
 * Runs the ball's life in a level: it waits kinematic, turns dynamic when the level starts, and
 * after a score vanishes and returns to its start position. That return is a chain of delayed
 * steps, Score(), disappear(), comeBack() and becomeReady(), each scheduling the next through the
 * single m_DelayedCall. m_CanTake is false from the score until the last step. Once the game has
 * finished, a score freezes the ball in place instead of starting the chain.
 */
#include "game/ball/ball.h"

#include "engine/tween/tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/sound/sound_manager.h"

namespace game {

namespace {
const AudioVariablesEditor& audioData() { return GameConfig::current().Audio; }

engine::ParticleSystem* effectNamed(const engine::Transform& root, std::string_view name) {
  engine::Transform* t = Extensions::FindingChildExtension::FindDeepChild(&root, name);
  return t ? t->gameObject()->getComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void Ball::setRefs() {
  m_MeshRenderer = gameObject()->getComponent<engine::MeshRenderer>();
  m_Rigidbody = gameObject()->getComponent<engine::Rigidbody>();
  m_PoofVFX = effectNamed(transform(), "PoofVFX");
  m_TakeVFX = effectNamed(transform(), "TakeVFX");
  m_OwnerVFX = effectNamed(transform(), "OwnerVFX");
}

// A ball without a mesh renderer counts as visible.
bool Ball::isVisible() const {
  if (engine::MeshRenderer* r = m_MeshRenderer.get()) return r->enabled();
  return true;
}

// The position held here is the one comeBack() returns to, so the ball must already be in its
// place when this runs.
void Ball::awake() {
  if (engine::Rigidbody* rb = m_Rigidbody.get()) rb->setKinematic(m_IsKinematicOnStart);
  m_StartPosition = transform().position();
}

void Ball::onEnable() {
  // Disabling the ball kills a pending becomeReady(), so enabling has to make it takeable again.
  m_CanTake = true;
  m_IsGameFinished = false;
  // The puffs stay where they were played instead of following the ball.
  engine::Transform* parent = transform().parent();
  // setRefs() searches below the ball, so it must run before these effects move out to the parent.
  for (engine::ParticleSystem* vfx : {m_PoofVFX.get(), m_TakeVFX.get()})
    if (vfx && parent) vfx->transform().setParent(parent, true);
  m_Subscriptions.add(GameManager::onLevelStarted, this, &Ball::onLevelStarted);
  m_Subscriptions.add(Level::onGameFinished, this, &Ball::onGameFinished);
}

void Ball::onDisable() {
  m_DelayedCall.kill();
  m_Subscriptions.clear();
}

void Ball::onLevelStarted() {
  if (engine::Rigidbody* rb = m_Rigidbody.get()) rb->setKinematic(false);
  playSFX(audioData().WhistleSound);
}

void Ball::onGameFinished() {
  // Score() reads this flag, so the winning ball freezes only if this event arrives before that
  // call.
  m_IsGameFinished = true;
  m_DelayedCall.kill();
}

// With a colour this plays the take effect and sound and tints the owner effect; with nullopt it
// stops the owner effect. Both paths raise onReleased.
void Ball::RemoveFromHand(std::optional<glm::vec4> color) {
  if (color) {
    playEffectAt(m_TakeVFX.get(), transform().position());
    if (engine::ParticleSystem* owner = m_OwnerVFX.get()) {
      owner->setStartColor(*color);
      if (!owner->isPlaying()) owner->play();
    }
    playSFX(audioData().TakeBallSound);
  } else if (engine::ParticleSystem* owner = m_OwnerVFX.get()) {
    owner->stop();
  }
  onReleased.raise();
}

void Ball::Score() {
  RemoveFromHand(std::nullopt);
  m_CanTake = false;
  // The winning ball stays where it scored: the basket opens its net for the score, and a ball
  // left dynamic would drop out of the hoop while the win plays.
  if (m_IsGameFinished) {
    freeze();
    return;
  }
  setDelayedCall(kStepDelay, &Ball::disappear);
}

void Ball::setDelayedCall(float seconds, void (Ball::*step)()) {
  // Only one step may be pending, and none outlives (or runs on) a ball that is gone.
  m_DelayedCall.kill();
  engine::Ref<Ball> self(this);
  m_DelayedCall =
      engine::Tweens::delayedCall(seconds, [self, step] {
        if (Ball* ball = self.get()) (ball->*step)();
      }).setLink(engine::Ref<engine::Component>(this), engine::LinkBehaviour::KillOnDisable);
}

void Ball::disappear() {
  playEffectAt(m_PoofVFX.get(), transform().position());
  setVisibility(false);
  setDelayedCall(kStepDelay, &Ball::comeBack);
}

void Ball::comeBack() {
  transform().setPosition(m_StartPosition);
  playEffectAt(m_PoofVFX.get(), m_StartPosition);
  playSFX(audioData().WhistleSound);
  setVisibility(true);
  // It comes back at rest: the speed it had when it scored would throw it off its shelf.
  stopMotion();
  // The ball is visible and dynamic from here on, but m_CanTake stays false for another
  // kReadyDelay seconds.
  setDelayedCall(kReadyDelay, &Ball::becomeReady);
}

void Ball::freeze() {
  // Speeds are cleared before the body turns kinematic; comeBack() likewise clears them after
  // setVisibility(true) has made it dynamic.
  stopMotion();
  if (engine::Rigidbody* rb = m_Rigidbody.get()) rb->setKinematic(true);
}

void Ball::stopMotion() {
  if (engine::Rigidbody* rb = m_Rigidbody.get()) {
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
  }
}

void Ball::becomeReady() { m_CanTake = true; }

void Ball::setVisibility(bool value) {
  // A hidden ball is kinematic, so gravity doesn't carry it off between disappear() and
  // comeBack().
  if (engine::Rigidbody* rb = m_Rigidbody.get()) rb->setKinematic(!value);
  if (engine::MeshRenderer* r = m_MeshRenderer.get()) r->setEnabled(value);
}

void Ball::playEffectAt(engine::ParticleSystem* vfx, const glm::vec3& position) {
  if (!vfx) return;
  vfx->transform().setPosition(position);
  vfx->play();
}

void Ball::playSFX(const SoundClip& clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(clip);
}

}  // namespace game
