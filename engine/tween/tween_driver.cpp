#include "engine/tween/tween_driver.h"

#include <algorithm>
#include <numbers>

namespace engine {

float punchOffset(float s, int vibrato, float elasticity) {
  if (!(s > 0.0f) || s >= 1.0f) return 0.0f;
  const int n = std::max(1, vibrato);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  const float x = s * static_cast<float>(n);
  const int swing = std::min(static_cast<int>(x), n - 1);
  const float within = x - static_cast<float>(swing);
  const float amplitude = static_cast<float>(n - swing) / static_cast<float>(n);
  const float direction = swing % 2 == 0 ? 1.0f : -back;
  return amplitude * direction * std::sin(std::numbers::pi_v<float> * within);
}

glm::quat eulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {

float wrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A hair below 360 is 0: keeps an identity rotation from reading as a full turn.
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

}  // namespace

glm::vec3 quatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

RotationDriver::RotationDriver(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
                               const glm::vec3& endDegrees, RotateMode mode)
    : get_(std::move(get)), set_(std::move(set)), end_(endDegrees), mode_(mode) {}

void RotationDriver::begin() {
  from_ = get_();
  switch (mode_) {
    case RotateMode::Fast:
      to_ = eulerToQuat(relative ? quatToEuler(from_) + end_ : end_);
      break;
    case RotateMode::FastBeyond360:
      fromEuler_ = quatToEuler(from_);
      toEuler_ = relative ? fromEuler_ + end_ : end_;
      to_ = eulerToQuat(toEuler_);
      break;
    case RotateMode::LocalAxisAdd:
      to_ = from_ * eulerToQuat(end_);
      break;
  }
}

void RotationDriver::apply(float p) {
  if (p == 0.0f) return set_(from_);
  if (p == 1.0f) return set_(to_);
  switch (mode_) {
    case RotateMode::Fast: return set_(glm::slerp(from_, to_, p));
    case RotateMode::FastBeyond360: return set_(eulerToQuat(fromEuler_ * (1.0f - p) + toEuler_ * p));
    case RotateMode::LocalAxisAdd: return set_(from_ * eulerToQuat(end_ * p));
  }
}

}  // namespace engine
