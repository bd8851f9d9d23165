/*
 * Builds an endless sequence of two slides and two rests for the child found by resolveReferences.
 * Enabling cleans the three timings, checks the length of the loop and starts the sequence;
 * disabling kills it.
 */
#include "game/obstacles/small_moving_grinder.h"

#include "engine/tween/tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/obstacles/motion_timing.h"

namespace game {

void SmallMovingGrinder::resolveReferences() {
  m_Target = Extensions::FindingChildExtension::FindDeepChild<engine::Transform>(
      &transform(), "small moving grinder");
}

void SmallMovingGrinder::onEnable() {
  engine::Transform* target = m_Target.get();
  if (!target) return;
  constexpr const char* kName = "SmallMovingGrinder";
  const float moving = obstacle_timing::sanitized(m_MovingTime, kName, "m_MovingTime");
  const float first = obstacle_timing::sanitized(m_FirstPointDelay, kName, "m_FirstPointDelay");
  const float second = obstacle_timing::sanitized(m_SecondPointDelay, kName, "m_SecondPointDelay");
  // Both slides count: a moving time of 1 with delays of 0.5 and 0.25 makes a loop of 2.75
  // seconds.
  if (!obstacle_timing::canLoop(2.0f * moving + first + second, kName)) return;
  // The start x is read on enabling and sets both ends: from 1.5 the child slides to -1.5, rests,
  // returns to 1.5 and rests.
  const float x0 = target->localPosition().x;
  m_Tween =
      engine::Tweens::sequence()
          .append(engine::Tweens::localMoveX(*target, -x0, moving).setEase(engine::Ease::Linear))
          .appendInterval(first)
          .append(engine::Tweens::localMoveX(*target, x0, moving).setEase(engine::Ease::Linear))
          .appendInterval(second)
          .setLoops(-1, engine::LoopType::Restart);
}

void SmallMovingGrinder::onDisable() {
  m_Tween.kill();
  if (engine::Transform* target = m_Target.get()) engine::Tweens::killTweensOf(target);
}

}  // namespace game
