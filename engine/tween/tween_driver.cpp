/*
 * Supplies the curve of a punch and the path of a rotation tween. RotationPath::begin() fixes both
 * ends once, according to the mode, and at() then interpolates between them, so begin() has to
 * come first.
 */
#include "engine/tween/tween_driver.h"

#include "engine/core/transform.h"

#include <algorithm>
#include <numbers>

namespace engine {

// With s = 0.375, vibrato 4 and elasticity 0.5, x is 1.5: swing 1, halfway through, amplitude 3/4,
// direction -0.5, so the offset is -0.375.
float punchOffset(float s, int vibrato, float elasticity) {
  if (!(s > 0.0f) || s >= 1.0f) return 0.0f;
  const int n = std::max(1, vibrato);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  const float x = s * static_cast<float>(n);
  // s just below 1 can round up to x = n, which would start a swing of zero amplitude.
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

void RotationPath::begin(const glm::quat& from, bool relative) {
  m_From = from;
  switch (m_Mode) {
    case RotateMode::Fast:
      m_To = quatFromEuler(relative ? startAngles(m_From) + m_End : m_End);
      break;
    case RotateMode::FastBeyond360:
      m_FromEuler = startAngles(m_From);
      m_ToEuler = relative ? m_FromEuler + m_End : m_End;
      m_To = quatFromEuler(m_ToEuler);
      break;
    // Multiplying on the right turns about the start rotation's own axes; `relative` plays no part
    // here.
    case RotateMode::LocalAxisAdd: m_To = m_From * quatFromEuler(m_End); break;
  }
}

glm::quat RotationPath::at(float p) const {
  // The stored ends are returned as they are, free of interpolation rounding.
  if (p == 0.0f) return m_From;
  if (p == 1.0f) return m_To;
  switch (m_Mode) {
    case RotateMode::Fast: return glm::slerp(m_From, m_To, p);
    case RotateMode::FastBeyond360: return quatFromEuler(m_FromEuler * (1.0f - p) + m_ToEuler * p);
    case RotateMode::LocalAxisAdd: return m_From * quatFromEuler(m_End * p);
  }
  return m_To;
}

}  // namespace engine
