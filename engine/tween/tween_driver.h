#pragma once
// What a tween animates: a driver captures its start when the tween starts (after any delay)
// and writes the value for an eased progress. Drivers for plain values, punches and rotations.
#include "engine/tween/tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <type_traits>

namespace engine {

class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Reads the start value(s); called once, when the tween first runs.
  virtual void begin() = 0;
  // Writes the value at eased progress p: exactly the start at 0 and exactly the end at 1.
  virtual void apply(float p) = 0;

  bool relative = false;
  bool snapping = false;
};

// Interpolation and arithmetic of the value types a tween can drive.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  // a(1-t) + bt keeps both ends exact, which a + (b-a)t does not.
  static float mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
  static float add(float a, float b) { return a + b; }
  static float scale(float a, float s) { return a * s; }
  static float snap(float a) { return std::round(a); }
};

template <glm::length_t N>
struct TweenValue<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static V mix(const V& a, const V& b, float t) { return a * (1.0f - t) + b * t; }
  static V add(const V& a, const V& b) { return a + b; }
  static V scale(const V& a, float s) { return a * s; }
  static V snap(const V& a) { return glm::round(a); }
};

template <>
struct TweenValue<glm::quat> {
  // Spherical and the short way round; relative rotations compose rather than add.
  static glm::quat mix(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
  static glm::quat add(const glm::quat& a, const glm::quat& b) { return a * b; }
  static glm::quat snap(const glm::quat& a) { return a; }
};

template <class T>
concept Tweenable = requires(const T& a, const T& b) { TweenValue<T>::mix(a, b, 0.5f); };

template <class T>
concept Punchable = Tweenable<T> && !std::is_same_v<T, glm::quat>;

template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(const T&)> set, const T& end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void begin() override {
    from_ = get_();
    to_ = relative ? TweenValue<T>::add(from_, end_) : end_;
  }
  void apply(float p) override {
    T v = p == 0.0f ? from_ : p == 1.0f ? to_ : TweenValue<T>::mix(from_, to_, p);
    set_(snapping ? TweenValue<T>::snap(v) : v);
  }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T end_, from_{}, to_{};
};

// Offset of a punch at normalised time s: `vibrato` half-swings, alternately out along the punch
// and back past the start (scaled by elasticity), each smaller than the last, so the value
// reaches the full punch first and is back at exactly zero at the end.
float punchOffset(float s, int vibrato, float elasticity);

template <class T>
class PunchDriver final : public TweenDriver {
 public:
  PunchDriver(std::function<T()> get, std::function<void(const T&)> set, const T& punch, int vibrato,
              float elasticity)
      : get_(std::move(get)), set_(std::move(set)), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}

  void begin() override { from_ = get_(); }
  void apply(float p) override {
    float k = punchOffset(p, vibrato_, elasticity_);
    T v = k == 0.0f ? from_ : TweenValue<T>::add(from_, TweenValue<T>::scale(punch_, k));
    set_(snapping && k != 0.0f ? TweenValue<T>::snap(v) : v);
  }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T punch_, from_{};
  int vibrato_;
  float elasticity_;
};

// Rotations take Euler angles in degrees in the transform's convention (z, then x, then y).
class RotationDriver final : public TweenDriver {
 public:
  RotationDriver(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
                 const glm::vec3& endDegrees, RotateMode mode);
  void begin() override;
  void apply(float p) override;

 private:
  std::function<glm::quat()> get_;
  std::function<void(const glm::quat&)> set_;
  glm::vec3 end_;
  RotateMode mode_;
  glm::quat from_{1, 0, 0, 0}, to_{1, 0, 0, 0};
  glm::vec3 fromEuler_{0.0f}, toEuler_{0.0f};
};

}  // namespace engine
