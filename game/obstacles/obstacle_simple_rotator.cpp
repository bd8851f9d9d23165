/*
 * Starts an endless rotation tween on enabling and, since no handle is stored, ends it through its
 * target on disabling.
 */
#include "game/obstacles/obstacle_simple_rotator.h"

#include "engine/tween/tweens.h"
#include "game/obstacles/motion_timing.h"

namespace game {

void ObstacleSimpleRotator::onEnable() {
  const float time =
      obstacle_timing::sanitized(m_RotationTime, "ObstacleSimpleRotator", "m_RotationTime");
  if (!obstacle_timing::canLoop(time, "ObstacleSimpleRotator")) return;
  const glm::vec3 turn(0.0f, m_IsClockwise ? 360.0f : -360.0f, 0.0f);
  // A turn of 360 degrees ends where it began, so the rotate mode must not shorten it. Linear
  // easing keeps the speed even across each restart.
  engine::Tweens::localRotate(transform(), turn, time, engine::RotateMode::FastBeyond360)
      .setEase(engine::Ease::Linear)
      .setLoops(-1, engine::LoopType::Restart);
}

void ObstacleSimpleRotator::onDisable() { engine::Tweens::killTweensOf(&transform()); }

}  // namespace game
