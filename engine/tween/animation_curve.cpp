/*
 * Evaluates a piecewise cubic Hermite curve over keys sorted by time, holding the first and last
 * values outside their range. The constructor sorts and addKey inserts in order, because the
 * binary search in evaluate depends on it. The JSON reader gathers keys in a local vector and
 * assigns the curve only at the end.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order; between the curve's ends, the last of
  // them starts the next segment, which makes a jump.
  std::stable_sort(m_Keys.begin(), m_Keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float value) {
  return AnimationCurve({Keyframe{0, value, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Equal times would divide by zero in the slope, so the end value is held throughout.
  if (timeStart == timeEnd) return constant(valueEnd);
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe{timeStart, valueStart, 0, slope}, Keyframe{timeEnd, valueEnd, slope, 0}});
}

void AnimationCurve::addKey(const Keyframe& key) {
  // upper_bound puts the new key after those of equal time, the same order the constructor's
  // stable sort gives.
  auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  m_Keys.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
  if (m_Keys.empty()) return 0.0f;
  // NaN fails both range checks below and would send the search to end(), which must not be
  // dereferenced.
  if (std::isnan(time)) return m_Keys.front().value;
  if (time <= m_Keys.front().time) return m_Keys.front().value;
  if (time >= m_Keys.back().time) return m_Keys.back().value;
  // The first key after `time`; the segment runs from the key before it. Both exist here, and
  // their times differ (equal times cannot enclose a time strictly between the ends).
  auto right = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const float dt = k1.time - k0.time;
  // A non-finite tangent on either side turns the segment into a step: the left value holds until
  // the right key's time.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. With keys (0,
  // 0) and (2, 10) and both slopes 5, time 1 gives s = 0.5 and 0 + 1.25 + 5 - 1.25 = 5.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void FieldTraits<AnimationCurve>::read(const Json& j, AnimationCurve& curve, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail(std::string("expected an array of keys, found ") + j.type_name());
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    // Built by appending: GCC 12's -Wrestrict misreads "[" + std::to_string(i) in a release build.
    std::string index = "[";
    index += std::to_string(i);
    index += ']';
    ScopedPath p(ctx, index);
    const Json& k = j[i];
    if (!k.is_object())
      ctx.fail(std::string("expected a key {\"time\", \"value\", ...}, found ") + k.type_name());
    Keyframe key;
    bool hasTime = false, hasValue = false;
    for (auto it = k.begin(); it != k.end(); ++it) {
      ScopedPath pk(ctx, it.key());
      float* slot = it.key() == "time"         ? &key.time
                    : it.key() == "value"      ? &key.value
                    : it.key() == "inTangent"  ? &key.inTangent
                    : it.key() == "outTangent" ? &key.outTangent
                                               : nullptr;
      // The read below dereferences slot, so this relies on fail not returning.
      if (!slot) ctx.fail("unknown key field (expected time, value, inTangent or outTangent)");
      FieldTraits<float>::read(it.value(), *slot, ctx);
      if (!std::isfinite(*slot)) ctx.fail("must be a finite number");
      hasTime |= it.key() == "time";
      hasValue |= it.key() == "value";
    }
    // Tangents may be omitted and then keep Keyframe's defaults.
    if (!hasTime || !hasValue) ctx.fail("a key needs a time and a value");
    // Stricter than the constructor: duplicate times are refused here too, so its sort leaves
    // loaded keys as they are.
    if (!keys.empty() && key.time <= keys.back().time) ctx.fail("key times must increase");
    keys.push_back(key);
  }
  curve = AnimationCurve(std::move(keys));
}

}  // namespace engine
