#pragma once
// What a tween animates: a driver captures its start when the tween starts (after any delay)
// and writes the value for an eased progress. Drivers for plain values, punches and rotations.
#include "engine/tween/tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <type_traits>
#include <utility>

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
  static glm::quat mix(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
  }
  static glm::quat add(const glm::quat& a, const glm::quat& b) { return a * b; }
  static glm::quat snap(const glm::quat& a) { return a; }
};

template <class T>
concept Tweenable = requires(const T& a, const T& b) {
  TweenValue<T>::mix(a, b, 0.5f);
};

template <class T>
concept Punchable = Tweenable<T> && !std::is_same_v<T, glm::quat>;

// The drivers keep the getter and setter they are given as they are (lambdas, mostly), so a
// tween costs no std::function; the manager builds them in room of its own.
template <class T, class G, class S>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(G get, S set, const T& end)
      : m_Get(std::move(get)), m_Set(std::move(set)), m_End(end) {}

  void begin() override {
    m_From = m_Get();
    m_To = relative ? TweenValue<T>::add(m_From, m_End) : m_End;
  }
  void apply(float p) override {
    T v = p == 0.0f ? m_From : p == 1.0f ? m_To : TweenValue<T>::mix(m_From, m_To, p);
    m_Set(snapping ? TweenValue<T>::snap(v) : v);
  }

 private:
  G m_Get;
  S m_Set;
  T m_End, m_From{}, m_To{};
};

// Offset of a punch at normalised time s: `vibrato` half-swings, alternately out along the punch
// and back past the start (scaled by elasticity), each smaller than the last, so the value
// reaches the full punch first and is back at exactly zero at the end.
float punchOffset(float s, int vibrato, float elasticity);

template <class T, class G, class S>
class PunchDriver final : public TweenDriver {
 public:
  PunchDriver(G get, S set, const T& punch, int vibrato, float elasticity)
      : m_Get(std::move(get)),
        m_Set(std::move(set)),
        m_Punch(punch),
        m_Vibrato(vibrato),
        m_Elasticity(elasticity) {}

  void begin() override { m_From = m_Get(); }
  void apply(float p) override {
    float k = punchOffset(p, m_Vibrato, m_Elasticity);
    T v = k == 0.0f ? m_From : TweenValue<T>::add(m_From, TweenValue<T>::scale(m_Punch, k));
    m_Set(snapping && k != 0.0f ? TweenValue<T>::snap(v) : v);
  }

 private:
  G m_Get;
  S m_Set;
  T m_Punch, m_From{};
  int m_Vibrato;
  float m_Elasticity;
};

// What a rotation does with its angles; the part of a rotation driver that does not depend on
// how the rotation is read and written.
class RotationPath {
 public:
  RotationPath(const glm::vec3& endDegrees, RotateMode mode) : m_End(endDegrees), m_Mode(mode) {}
  void begin(const glm::quat& from, bool relative);
  glm::quat at(float p) const;

 private:
  glm::vec3 m_End;
  RotateMode m_Mode;
  glm::quat m_From{1, 0, 0, 0}, m_To{1, 0, 0, 0};
  glm::vec3 m_FromEuler{0.0f}, m_ToEuler{0.0f};
};

// Rotations take Euler angles in degrees in the transform's convention (z, then x, then y).
template <class G, class S>
class RotationDriver final : public TweenDriver {
 public:
  RotationDriver(G get, S set, const glm::vec3& endDegrees, RotateMode mode)
      : m_Get(std::move(get)), m_Set(std::move(set)), m_Path(endDegrees, mode) {}
  void begin() override { m_Path.begin(m_Get(), relative); }
  void apply(float p) override { m_Set(m_Path.at(p)); }

 private:
  G m_Get;
  S m_Set;
  RotationPath m_Path;
};

}  // namespace engine
