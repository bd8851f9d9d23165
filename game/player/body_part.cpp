/*
 * Gives the parts of a figure their common behaviour: the references to body and hit effect, the
 * switch between frozen and dynamic, and the response to an obstacle. A critical hit enters
 * through OnHitObstacle and leaves as onCriticalDamage, whose listeners decide what follows. The
 * sound manager and the level may be absent, and the steps that need them are then skipped.
 */
#include "game/player/body_part.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/sound/sound_manager.h"

namespace game {

void BodyPart::setRefs() {
  m_Rigidbody = gameObject()->getComponent<engine::Rigidbody>();
  m_HitVFX = effectNamed("HitVFX");
}

engine::ParticleSystem* BodyPart::effectNamed(std::string_view name) const {
  // A part without the effect is legal content (it plays nothing), so the lookup stays quiet.
  engine::Transform* t = Extensions::FindingChildExtension::FindDeepChild(&transform(), name);
  return t ? t->gameObject()->getComponent<engine::ParticleSystem>() : nullptr;
}

// The part stays frozen until a later UseGravity(true), such as the one in MainBodyPart::Jump.
void BodyPart::onEnable() { UseGravity(false); }

void BodyPart::UseGravity(bool value) {
  engine::Rigidbody* rb = m_Rigidbody.get();
  if (!rb) return;
  rb->setUseGravity(value);
  rb->setKinematic(!value);
}

void BodyPart::OnHitObstacle(bool isCriticalDamage) {
  if (!isCriticalDamage) return;
  if (engine::ParticleSystem* vfx = m_HitVFX.get()) {
    // Left behind where the part was struck, and gone with the level.
    if (Level* level = m_Level()) vfx->transform().setParent(&level->transform(), true);
    // Set after the change of parent, so the effect sits at the part even if it was placed at an
    // offset from it.
    vfx->transform().setPosition(transform().position());
    vfx->play();
  }
  // Raised even when there is no effect to play, and last, so the effect is already placed before
  // a listener makes the figure fall.
  onCriticalDamage.raise();
}

void BodyPart::addForce(const glm::vec3& forceDirection) {
  if (engine::Rigidbody* rb = m_Rigidbody.get()) rb->addForce(forceDirection);
}

SoundManager* BodyPart::m_SoundManager() { return SoundManager::Instance(); }

const AudioVariablesEditor& BodyPart::m_AudioData() { return GameConfig::current().Audio; }

Level* BodyPart::m_Level() {
  LevelManager* manager = LevelManager::Instance();
  return manager ? manager->CurrentLevel() : nullptr;
}

void BodyPart::playSFX(const SoundClip& clip) {
  if (SoundManager* sound = m_SoundManager()) sound->PlaySFX(clip);
}

}  // namespace game
