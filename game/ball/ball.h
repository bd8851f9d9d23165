#pragma once
// The level's ball. It wakes when the level starts, shows by a coloured effect which side holds
// it, tells its holder when it leaves the hand, and after a score hides, comes back to where it
// started and, after a pause, may be taken again.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/core/content_types.h"

namespace game {

class Ball : public engine::Component {
  ENGINE_COMPONENT(Ball, engine::Component)

 public:
  // The return after a score: hidden after this long, back at the start after twice it, and
  // takeable again kReadyDelay after that.
  static constexpr float kStepDelay = 1.0f;
  static constexpr float kReadyDelay = 1.5f;

  bool CanTake() const { return m_CanTake; }
  engine::Rigidbody* Rigidbody() const { return m_Rigidbody.get(); }
  glm::vec3 startPosition() const { return m_StartPosition; }
  // Whether the ball is shown (hidden between the poofs of its return).
  bool isVisible() const;

  // The ball went into a basket.
  void Score();
  // The ball leaves its present hand; with a colour a hand of that side takes it, without one
  // nobody holds it any more.
  virtual void RemoveFromHand(std::optional<glm::vec4> color);

  engine::Event<> onReleased;

  void resolveReferences() override { setRefs(); }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  virtual void onLevelStarted();
  void setRefs();
  void setVisibility(bool value);
  static void playSFX(const SoundClip& clip);

  bool m_IsKinematicOnStart = true;
  engine::Ref<engine::MeshRenderer> m_MeshRenderer;
  engine::Ref<engine::ParticleSystem> m_PoofVFX;
  engine::Ref<engine::ParticleSystem> m_TakeVFX;
  engine::Ref<engine::ParticleSystem> m_OwnerVFX;
  engine::Ref<engine::Rigidbody> m_Rigidbody;

 private:
  engine::Subscriptions
      m_Subscriptions;     // what it listens to while enabled, left at once in onDisable
  friend class BallProbe;  // tests reach the return steps
  void onGameFinished();
  // Replaces the pending step of the return sequence, tied to this ball.
  void setDelayedCall(float seconds, void (Ball::*step)());
  void disappear();
  void comeBack();
  void becomeReady();
  // Holds the ball still where it is (kinematic, no speed).
  void freeze();
  void stopMotion();
  void playEffectAt(engine::ParticleSystem* vfx, const glm::vec3& position);

  bool m_IsGameFinished = false;
  engine::Tween m_DelayedCall;
  glm::vec3 m_StartPosition{0.0f};
  bool m_CanTake = true;
};

}  // namespace game
