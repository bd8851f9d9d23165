#pragma once
// Frame clock. During fixed-update and physics, deltaTime() is the fixed step;
// unscaledDeltaTime() is the frame's real delta everywhere.
#include <cstdint>
#include <memory>

namespace engine {

struct EnginePart;

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return kFixedStep; }
  static float timeScale();
  static void setTimeScale(float scale);
  // Game time (scaled) and real time since the world started, in seconds.
  static double time();
  static double unscaledTime();
  static int64_t frameCount();
  static bool inFixedStep();

  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxCatchUp =
      0.3333333f;  // at most this much game time is simulated per frame

  static std::unique_ptr<EnginePart> makeClock();  // the engine owns the clock

 private:
  friend class World;
  static void beginFrame(float unscaledDt);  // advances the clocks
  static void setFixed(bool inFixed);
  static void reset();
};

}  // namespace engine
