/*
 * Computes the fading swings of a punch and drives rotation tweens. A rotation's begin reads the
 * start once and works out the end for its mode; apply then writes the rotation for each progress
 * value from what begin stored, so begin has to run first.
 */
#include "engine/tween/tween_driver.h"

#include "engine/core/transform.h"

#include <algorithm>
#include <numbers>

namespace engine {

float punchOffset(float s, int vibrato, float elasticity) {
  if (!(s > 0.0f) || s >= 1.0f) return 0.0f;
  const int n = std::max(1, vibrato);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  const float x = s * static_cast<float>(n);
  // With vibrato 4 and s = 0.375, x is 1.5: swing 1, halfway through, amplitude 3/4, so the offset
  // is -0.75 times the elasticity. The cap keeps the amplitude above zero should x round up to n.
  const int swing = std::min(static_cast<int>(x), n - 1);
  const float within = x - static_cast<float>(swing);
  const float amplitude = static_cast<float>(n - swing) / static_cast<float>(n);
  const float direction = swing % 2 == 0 ? 1.0f : -back;
  return amplitude * direction * std::sin(std::numbers::pi_v<float> * within);
}

namespace {

// The start angles of a beyond-360 turn: a hair below 360 is 0, or an identity rotation read back
// with rounding noise would turn to (0, 360, 0) by a hair instead of a full turn.
glm::vec3 startAngles(const glm::quat& q) {
  glm::vec3 a = eulerFromQuat(q);
  for (int i = 0; i < 3; ++i)
    if (a[i] > 360.0f - 1e-3f) a[i] = 0.0f;
  return a;
}

}  // namespace

RotationDriver::RotationDriver(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
                               const glm::vec3& endDegrees, RotateMode mode)
    : get_(std::move(get)), set_(std::move(set)), end_(endDegrees), mode_(mode) {}

void RotationDriver::begin() {
  from_ = get_();
  switch (mode_) {
    case RotateMode::Fast:
      to_ = quatFromEuler(relative ? startAngles(from_) + end_ : end_);
      break;
    case RotateMode::FastBeyond360:
      // The angles are kept beside the quaternions because 0 and 360 degrees are the same
      // rotation, and a slerp between them would not move.
      fromEuler_ = startAngles(from_);
      toEuler_ = relative ? fromEuler_ + end_ : end_;
      to_ = quatFromEuler(toEuler_);
      break;
    case RotateMode::LocalAxisAdd:
      to_ = from_ * quatFromEuler(end_);
      break;
  }
}

void RotationDriver::apply(float p) {
  if (p == 0.0f) return set_(from_);
  if (p == 1.0f) return set_(to_);
  switch (mode_) {
    case RotateMode::Fast: return set_(glm::slerp(from_, to_, p));
    case RotateMode::FastBeyond360: return set_(quatFromEuler(fromEuler_ * (1.0f - p) + toEuler_ * p));
    case RotateMode::LocalAxisAdd: return set_(from_ * quatFromEuler(end_ * p));
  }
}

}  // namespace engine
