#pragma once
// The waiting pulse of the popups' buttons: a looping punch of a target's scale.
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace game {

struct PunchSettings {
  glm::vec3 punch;
  float duration;
  int vibrato;
  float elasticity;
};

// Kills the running pulse without completing it and puts the target's scale back to 1.
void resetPulse(engine::Tween& tween, engine::Transform* target);
// Punches the target's local scale; loops = -1 for ever.
engine::Tween punchScale(engine::Transform* target, const PunchSettings& s, int loops);

}  // namespace game
