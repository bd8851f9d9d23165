/*
 * Starts and stops the scale punch shared by the popups' buttons; callers keep the returned tween
 * and pass it back to resetPulse.
 */
#include "game/ui/pulse.h"

namespace game {

void resetPulse(engine::Tween& tween, engine::Transform* target) {
  tween.kill(false);
  tween = engine::Tween();
  // A punch killed midway can leave a scale such as 1.03, so it is set back by hand.
  if (target) target->setLocalScale(glm::vec3(1.0f));
}

engine::Tween punchScale(engine::Transform* target, const PunchSettings& s, int loops) {
  if (!target) return engine::Tween();
  engine::Ref<engine::Transform> ref(target);
  // Once the target is gone, the getter falls back to scale 1 and the setter does nothing.
  return engine::Tweens::punch([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
                               [ref](const glm::vec3& v) {
                                 if (ref) ref->setLocalScale(v);
                               },
                               s.punch, s.duration, s.vibrato, s.elasticity)
      .setLoops(loops)
      .setTarget(target);
}

}  // namespace game
