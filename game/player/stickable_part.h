#pragma once
// A sticky hand. Asked to stick, it sweeps a sphere through the depth around its hand point and
// ties itself with a spring to the first hold (a collider carrying Stickable) the sweep meets;
// letting go destroys that spring. While the whole figure hangs free a drag pushes the hand.
#include <glm/glm.hpp>

#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/spring_joint.h"
#include "game/player/body_part.h"

namespace game {

class StickablePart : public BodyPart {
  ENGINE_COMPONENT(StickablePart, BodyPart)

 public:
  // The sweep: from the hand point this far back along -z, then this long along +z.
  static constexpr float kSweepBack = 1.0f;
  static constexpr float kSweepLength = 3.0f;

  bool IsSticked() const { return static_cast<bool>(m_Joint); }
  engine::Transform* handPoint() const { return m_HandPoint.get(); }
  engine::ParticleSystem* stickVfx() const { return m_StickVFX.get(); }
  engine::SpringJoint* joint() const { return m_Joint.get(); }
  float CheckingRadius() const { return m_CheckingRadius; }

  // Tries to take a hold where the hand is now; wasSticked tells whether the hand holds after it.
  void Stick(bool& wasSticked);
  void UnStick();
  // Air control: a push along the drag, capped, half as strong downward.
  void Drag(glm::vec2 dragDirection);

  void OnHitObstacle(bool isCriticalDamage) override;

  engine::Event<StickablePart*> onStick;
  engine::Event<StickablePart*> onUnstick;

 protected:
  void setRefs() override;
  void onEnable() override;

 private:
  friend class StickablePartProbe;  // tests reach the private steps
  bool isHitStickable(const engine::RaycastHit& hit);
  void createJointMove();
  void playVFX(const glm::vec3& position);
  float getOffset(glm::vec2 dragDirection) const;
  static const GameplayVariablesEditor::ClimbingData& m_ClimbingData();

  engine::Ref<engine::Transform> m_HandPoint;  // child 0
  engine::Ref<engine::ParticleSystem> m_StickVFX;
  const float m_CheckingRadius = 0.5f;
  engine::Ref<engine::SpringJoint> m_Joint;
  std::vector<engine::RaycastHit> m_Hits;  // the stick's cast, kept so a stick costs no heap
};

}  // namespace game
