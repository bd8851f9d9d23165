#include "game/core/extensions/float_extension.h"

#include <cmath>

namespace game {

namespace Extensions {
namespace {
// The same result as repeatedly subtracting or adding 360, without the loop: fmod is exact,
// and a loop on a huge or infinite value never ends.
float wrap(float v) {
  if (!std::isfinite(v)) return std::nanf("");
  if (v > 360.0f || v < 0.0f) {
    v = std::fmod(v, 360.0f);
    if (v < 0.0f) v += 360.0f;
  }
  if (v > 180.0f) v -= 360.0f;
  return v;
}
}  // namespace

float FloatExtension::ClampAngle(float angle, float min, float max) {
  angle = wrap(angle);
  min = wrap(min);
  max = wrap(max);
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

}  // namespace Extensions

}  // namespace game
