/*
 * Turns normalised time into eased progress and maps eases to their names and back. easeValue()
 * settles both ends of the range first and then picks a formula, with the bounce and elastic
 * families going through small helpers. Out curves are the In curves mirrored through u = 1 - t,
 * and in-out curves join two half-size copies at t = 0.5. The name table is indexed by the enum's
 * own numbering, so easeName() and parseEase() depend on both keeping the same order.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The later arcs are centred at 1.5, 2.25 and 2.625 over 2.75, with low points 0.75, 0.9375 and
// 0.984375, and neighbouring arcs meet at 1. For t = 0.5 the second arc applies: t becomes about
// -0.0455, and 7.5625 * 0.00207 + 0.75 gives about 0.766.
float outBounce(float t) {
  // Four parabolic arcs; 7.5625 = (2.75)^2 makes the first arc reach 1 at t = 1 / 2.75.
  constexpr float n = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1.0f / kD) return n * t * t;
  if (t < 2.0f / kD) {
    t -= 1.5f / kD;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude 1 and period p: the phase shift p/4 makes sin() start at -1.
float inElastic(float t, float p) {
  float s = p / 4.0f;
  return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * (2.0f * kPi) / p);
}

// Mirror of inElastic(): 1 - inElastic(1 - t). At t = 0 the sine is -1 and the result 0; at t = 1
// a remainder of up to 2^-10 is left, which easeValue() hides by returning 1 there itself.
float outElastic(float t, float p) {
  float s = p / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

// Position i must name the enumerator with value i. A new ease needs its name at the same place
// here and the array size raised with it.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

// NaN fails the first comparison and so gives 0 as well.
float easeValue(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float kC1 = kBackOvershoot;
  constexpr float kC2 = kC1 * 1.525f;  // Penner's in-out back scales the overshoot by 1.525
  constexpr float kC3 = kC1 + 1.0f;
  // Time left to the end; an Out curve is 1 minus its In formula taken at u.
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    // Both halves give 0.5 at t = 0.5. For power n the factor is 2^(n-1), hence 2, 4, 8 and 16 in
    // the cases that follow.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - u * u * u * u;
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - u * u * u * u * u;
    case Ease::InOutQuint:
      return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (1.0f + std::sqrt(1.0f - 4.0f * u * u)) / 2.0f;
    // Negative early on, which is the pull backwards: t = 0.5 gives 0.25 * (1.35079 - 1.70158),
    // about -0.088.
    case Ease::InBack: return t * t * (kC3 * t - kC1);
    case Ease::OutBack: return 1.0f - u * u * (kC3 * u - kC1);
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float x = 2.0f * t;
        return x * x * ((kC2 + 1.0f) * x - kC2) / 2.0f;
      }
      float x = 2.0f * u;
      return 1.0f - x * x * ((kC2 + 1.0f) * x - kC2) / 2.0f;
    }
    case Ease::InElastic: return inElastic(t, 0.3f);
    case Ease::OutElastic: return outElastic(t, 0.3f);
    case Ease::InOutElastic:
      // The in-out curve stretches the period by 1.5 and plays each half at half amplitude.
      return t < 0.5f ? inElastic(2.0f * t, 0.45f) / 2.0f
                      : (outElastic(2.0f * t - 1.0f, 0.45f) + 1.0f) / 2.0f;
    case Ease::InBounce: return 1.0f - outBounce(u);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached just for a value outside the enum, which then runs linear, as easeName() reports it.
  return t;
}

std::string_view easeName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The match is exact, including case.
bool parseEase(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
