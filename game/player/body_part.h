#pragma once
// One rigid part of a climbing figure. Every part starts frozen in the pose of its template; a
// critical hit from an obstacle plays the part's hit effect where it was struck and tells the
// figure's main body part, which makes the whole figure fall.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/core/game_config.h"

namespace game {

class Level;
class SoundManager;

class BodyPart : public engine::Component {
  ENGINE_COMPONENT(BodyPart, engine::Component)

 public:
  engine::Rigidbody* Rigidbody() const { return m_Rigidbody.get(); }
  engine::ParticleSystem* hitVfx() const { return m_HitVFX.get(); }

  // false freezes the part (kinematic, no gravity); true makes it a dynamic body under gravity.
  void UseGravity(bool value);

  // An obstacle touched the part.
  virtual void OnHitObstacle(bool isCriticalDamage);

  engine::Event<> onCriticalDamage;

  void resolveReferences() override { setRefs(); }

 protected:
  virtual void setRefs();
  void onEnable() override;
  void onDisable() override {}

  void addForce(const glm::vec3& forceDirection);
  // The particle effect on the descendant of that name, if any.
  engine::ParticleSystem* effectNamed(std::string_view name) const;

  // Read on every use, never cached.
  static SoundManager* m_SoundManager();
  static const AudioVariablesEditor& m_AudioData();
  static Level* m_Level();
  static void playSFX(const SoundClip& clip);

  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Ref<engine::ParticleSystem> m_HitVFX;
};

}  // namespace game
