#pragma once
// Robert Penner's easing curves on normalised time: t in [0, 1] -> progress, 0 at t = 0 and
// exactly 1 at t = 1 (back and elastic leave [0, 1] in between).
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// What a tween takes when no ease is named. Sequences are the exception: they run linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Overshoot of the back curves.
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress at normalised time t; t is clamped to [0, 1].
float easeValue(Ease ease, float t);

// "OutQuad" and so on, for content files and logs. Unknown names leave `out` untouched.
std::string_view easeName(Ease ease);
bool parseEase(std::string_view name, Ease& out);

// Content fields of type Ease are read by name; the reader is in engine/tween/ease_field.h.
// Declared here so that no file can fall back to reading them as plain integers.
template <typename T, typename Enable>
struct FieldTraits;
template <>
struct FieldTraits<Ease, void>;

}  // namespace engine
