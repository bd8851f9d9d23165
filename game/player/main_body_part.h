#pragma once
// The root part of a climbing figure. It follows which hands hold on and switches its own mass
// and depth constraint between a hanging figure and a figure that holds nowhere; it performs the
// start jump that wakes the frozen figure; and it makes the figure fall at the first critical hit.
#include <functional>
#include <vector>

#include "engine/tween/tween.h"
#include "game/player/body_part.h"

namespace game {

class StickablePart;

// The figure's two animation states; the climbing logic reads neither.
enum class eAnimation { Excited = 0, Jump = 1 };

class MainBodyPart : public BodyPart {
  ENGINE_COMPONENT(MainBodyPart, BodyPart)

 public:
  // Mass of the root part while no hand holds, and while one or more do.
  static constexpr float kFreeMass = 15.0f;
  static constexpr float kHangingMass = 3.125f;
  // The upward impulse every part gets at the start jump, and how long the jump lasts.
  static constexpr float kJumpImpulse = 30.0f;
  static constexpr float kJumpSeconds = 1.0f;

  engine::Transform* Spine() const { return m_Spine.get(); }
  const std::vector<engine::Ref<StickablePart>>& StickableParts() const { return m_StickableParts; }
  const std::vector<engine::Ref<BodyPart>>& bodyParts() const { return m_BodyParts; }
  // The hands that hold at present, in the order they stuck.
  const std::vector<engine::Ref<StickablePart>>& stickedHands() const { return m_StickedHands; }
  bool IsAllHandsReleased() const { return m_IsAllHandReleased(); }
  bool canCheck() const { return m_CanCheck; }
  // Took its critical damage in this level and fell.
  bool isFallen() const { return m_IsFallen; }

  // Wakes the figure with an upward impulse on every part; a second later every hand tries to
  // grab a hold where it is, tracking starts, and onEnd (if any) runs.
  // What runs when the jump ends: small enough to travel inside the jump's delayed call.
  using JumpEnd = engine::InlineFunction<void(), 32>;
  void Jump(JumpEnd onEnd);

 protected:
  void setRefs() override;
  void onEnable() override;
  void onDisable() override;
  // Whether a fall gives the root part the free mass of a figure that let go (or leaves the mass
  // it had at the hit).
  virtual bool takesFreeMassInAFall() const { return true; }

 private:
  bool m_IsAllHandReleased() const { return m_StickedHands.empty(); }
  void onHandStick(StickablePart* hand);
  void onHandUnStick(StickablePart* hand);
  void check();
  void takeDamage();
  void fall();
  void unsubscribe();
  void endJump(const JumpEnd& onEnd);

  std::vector<engine::Ref<StickablePart>> m_StickableParts;
  std::vector<engine::Ref<BodyPart>> m_BodyParts;
  engine::Ref<engine::Transform> m_Spine;  // "spine.004"
  bool m_CanCheck = false;
  std::vector<engine::Ref<StickablePart>> m_StickedHands;
  bool m_Subscribed = false;
  bool m_IsFallen = false;
  // The jump's delayed call: killed when the figure goes inactive, so a figure deactivated or
  // destroyed within that second never grabs or reports the end of its jump.
  engine::Tween m_JumpCall;
};

}  // namespace game
