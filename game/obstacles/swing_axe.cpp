/*
 * Runs an endless sequence of swing, rest, return and rest on the child found by
 * resolveReferences. The swing adds half a turn to the current rotation, while swingBack is a
 * custom tween whose getter records the starting rotation and asks returnTurn for the way to the
 * rest pose. Its setter then applies a growing share of that turn. Disabling kills the sequence
 * and the child's tweens.
 */
#include "game/obstacles/swing_axe.h"

#include <cmath>
#include <memory>

#include "engine/tween/tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/obstacles/motion_timing.h"

namespace game {

void SwingAxe::resolveReferences() {
  m_Target = Extensions::FindingChildExtension::FindDeepChild<engine::Transform>(&transform(),
                                                                                 "swing axe");
}

glm::vec3 SwingAxe::returnTurn(const glm::quat& from, const glm::quat& to) {
  // The difference is taken in the local frame of from, so that from * r gives to. A caller must
  // therefore multiply the turn on the right, as swingBack does.
  glm::quat r = glm::normalize(glm::inverse(from) * to);
  if (r.w < 0.0f) r = -r;  // the short way
  glm::vec3 v(r.x, r.y, r.z);
  const float s = glm::length(v);
  // Almost no turn has no usable axis, and the division by s below needs one.
  if (s < 1e-6f) return glm::vec3(0.0f);
  // A half turn reads the same both ways round; the swing went about +z, so go back about -z.
  // Both signs are one rotation, so only the direction of travel changes.
  if (r.w < 1e-4f) {
    // The first non-zero component, in the order z, y, x, decides the sign. From +90 to -90
    // degrees about z, v becomes (0, 0, -1) and w is about 0, so the angle is 2 * atan2(1, 0), or
    // pi, and the result is (0, 0, -pi).
    const float lead = v.z != 0.0f ? v.z : (v.y != 0.0f ? v.y : v.x);
    if (lead > 0.0f) v = -v;
  }
  const float angle = 2.0f * std::atan2(s, r.w);
  return v / s * angle;
}

engine::Tween SwingAxe::swingBack(engine::Transform& target, float duration) {
  // The way back is fixed when the step starts, from wherever the swing left the axe.
  struct Path {
    glm::quat from{1, 0, 0, 0};
    glm::vec3 turn{0.0f};
  };
  // Shared because the getter and the setter are separate callables: what the first writes, the
  // second must see.
  auto path = std::make_shared<Path>();
  engine::Ref<engine::Transform> ref(&target);
  const glm::quat rest = engine::quatFromEuler(kRestAngles);
  return engine::Tweens::to(
             [path, ref, rest] {
               if (engine::Transform* t = ref.get()) {
                 path->from = t->localRotation();
                 path->turn = returnTurn(path->from, rest);
               }
               // Running from 0 to 1 makes the tweened value the share of the turn that is done.
               return 0.0f;
             },
             [path, ref, rest](float p) {
               engine::Transform* t = ref.get();
               if (!t) return;
               if (p >= 1.0f) {
                 t->setLocalRotation(rest);  // exactly at rest, whichever way round it came
                 return;
               }
               const float angle = glm::length(path->turn);
               // A zero turn would make the axis below a division by zero.
               if (angle <= 0.0f) return;
               // Each step starts again from the recorded rotation, so no error builds up: with a
               // turn of pi, p = 0.5 stands 90 degrees from the start.
               t->setLocalRotation(path->from * glm::angleAxis(angle * p, path->turn / angle));
             },
             1.0f, duration)
      .setEase(engine::Ease::Linear)
      .setTarget(&target)
      .setGuard(&target);
}

void SwingAxe::onEnable() {
  engine::Transform* target = m_Target.get();
  if (!target) return;
  constexpr const char* kName = "SwingAxe";
  const float swing = obstacle_timing::sanitized(m_SwingTime, kName, "m_SwingTime");
  const float standing = obstacle_timing::sanitized(m_StandingDelay, kName, "m_StandingDelay");
  if (!obstacle_timing::canLoop(2.0f * (swing + standing), kName)) return;
  m_Tween = engine::Tweens::sequence()
                .append(engine::Tweens::localRotate(*target, glm::vec3(0.0f, 0.0f, 180.0f), swing,
                                                    engine::RotateMode::LocalAxisAdd)
                            .setEase(engine::Ease::Linear))
                .appendInterval(standing)
                .append(swingBack(*target, swing))
                .appendInterval(standing)
                .setLoops(-1, engine::LoopType::Restart);
}

void SwingAxe::onDisable() {
  m_Tween.kill();
  if (engine::Transform* target = m_Target.get()) engine::Tweens::killTweensOf(target);
}

}  // namespace game
