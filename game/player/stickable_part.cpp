#include "game/player/stickable_part.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/particle_system.h"
#include "game/core/level.h"
#include "game/player/stickable.h"

namespace game {

namespace {
// A contact point counts as the origin below this squared distance: the sweep reports colliders
// it already overlaps at its start there.
constexpr float kZeroSqr = 9.99999944e-11f;
}  // namespace

const GameplayVariablesEditor::ClimbingData& StickablePart::m_ClimbingData() {
  return GameConfig::current().GamePlay.Climbing;
}

void StickablePart::setRefs() {
  BodyPart::setRefs();
  // Depends on child order: the hand point has to stay the first child.
  m_HandPoint = transform().child(0);
  m_StickVFX = effectNamed("StickVFX");
}

void StickablePart::onEnable() {
  BodyPart::onEnable();
  // While the level loads, not at the first stick; a hand among dense holds, the wall and the
  // figure's own parts can touch a few dozen colliders.
  m_Hits.reserve(64);
  // The effect stays where it was played instead of following the hand, and goes with the level.
  if (engine::ParticleSystem* vfx = m_StickVFX.get())
    if (Level* level = m_Level()) vfx->transform().setParent(&level->transform(), true);
}

void StickablePart::Stick(bool& wasSticked) {
  if (IsSticked()) {
    wasSticked = true;
    return;
  }
  wasSticked = false;
  engine::Transform* point = m_HandPoint.get();
  const glm::vec3 from =
      (point ? point->position() : transform().position()) - glm::vec3(0.0f, 0.0f, kSweepBack);
  engine::Physics::sphereCastAllNonAlloc(from, m_CheckingRadius, glm::vec3(0.0f, 0.0f, 1.0f),
                                         m_Hits, kSweepLength);
  for (const engine::RaycastHit& hit : m_Hits) {
    wasSticked = isHitStickable(hit);
    if (wasSticked) break;
  }
}

bool StickablePart::isHitStickable(const engine::RaycastHit& hit) {
  if (glm::dot(hit.point, hit.point) < kZeroSqr) return false;
  if (!hit.collider || !hit.collider->gameObject()->getComponent<Stickable>()) return false;
  const glm::vec3 at = hit.point;  // `hit` may sit in m_Hits, which a listener's own cast refills
  playVFX(at);
  onStick.raise(this);
  createJointMove();
  if (engine::SpringJoint* joint = m_Joint.get()) joint->setConnectedAnchor(at);
  return true;
}

void StickablePart::createJointMove() {
  const auto& limb = m_ClimbingData().Limb;
  auto* joint = gameObject()->addComponent<engine::SpringJoint>();
  joint->setConnectedBody(nullptr);
  joint->setSpring(limb.Spring);
  joint->setDamper(limb.Damper);
  joint->setAnchor(limb.ArmJointAnchor);
  joint->setAutoConfigureConnectedAnchor(limb.AutoConfigureConnectedAnchor);
  joint->setConnectedAnchor(transform().transformPoint(limb.ArmJointAnchor));
  m_Joint = joint;
}

void StickablePart::playVFX(const glm::vec3& position) {
  playSFX(m_AudioData().StickSound);
  if (engine::ParticleSystem* vfx = m_StickVFX.get()) {
    vfx->transform().setPosition(position);
    vfx->play();
  }
}

void StickablePart::UnStick() {
  if (!m_Joint) return;
  // Raised while m_Joint is still set; the reset below then makes IsSticked false at once.
  onUnstick.raise(this);
  engine::destroy(m_Joint.get());
  m_Joint.reset();
}

float StickablePart::getOffset(glm::vec2 dragDirection) const {
  const auto& climbing = m_ClimbingData();
  float v = glm::length(dragDirection) * climbing.OffsetForce;
  if (v < climbing.OffsetRange.Min())
    v = climbing.OffsetRange.Min();
  else if (v > climbing.OffsetRange.Max())
    v = climbing.OffsetRange.Max();
  return dragDirection.y < 0.0f ? v * 0.5f : v;
}

void StickablePart::Drag(glm::vec2 dragDirection) {
  const float offset = getOffset(dragDirection);
  const float length = glm::length(dragDirection);
  // A drag of zero length still gets the minimum offset, but the zero direction cancels it and
  // avoids dividing by zero.
  const glm::vec2 direction = length > 1e-5f ? dragDirection / length : glm::vec2(0.0f);
  const float force = m_ClimbingData().Force;
  addForce(glm::vec3(offset * force * direction.x, offset * force * direction.y, 0.0f));
}

void StickablePart::OnHitObstacle(bool isCriticalDamage) {
  BodyPart::OnHitObstacle(isCriticalDamage);
  // Any hit loosens the grip, critical or not; a hand that holds nothing is unaffected by this
  // call.
  UnStick();
}

}  // namespace game
