#pragma once
// An authored curve from float to float: keyframes with a value and an incoming and outgoing
// slope each, joined by cubic Hermite segments. Before the first key and after the last one the
// curve holds the end values. A slope that is not finite makes its segment a step: the segment
// keeps its left key's value up to the next key.
//
// Content writes it as an array of keys in increasing time:
//   [{"time": 0, "value": 1, "inTangent": 0, "outTangent": -1}, {"time": 1, "value": 0.4}]
// (tangents default to 0).
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys sorted by time; keys at the same time keep their order (the later one wins from there).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A flat curve, and a straight line between two points.
  static AnimationCurve constant(float value);
  static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys.
  float evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return m_Keys; }
  void addKey(const Keyframe& key);

 private:
  std::vector<Keyframe> m_Keys;
};

template <>
struct FieldTraits<AnimationCurve> {
  static constexpr bool kHasRefs = false;
  static void read(const Json& j, AnimationCurve& curve, LoadContext& ctx);
};

}  // namespace engine
