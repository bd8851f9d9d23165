/*
 * Holds the frame clock as an engine part. beginFrame advances it once per call, and the getters
 * read the stored values; while the fixed flag is set, deltaTime reports the fixed step instead of
 * the frame's delta.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine_part.h"

namespace engine {
namespace {
struct Clock final : EnginePart {
  static constexpr PartId kPart = PartId::Time;
  float delta = 0;
  float unscaledDelta = 0;
  float scale = 1;
  double time = 0;
  double unscaledTime = 0;
  int64_t frames = 0;
  bool fixed = false;
};
Clock& clock() { return enginePart<Clock>(); }
}  // namespace

std::unique_ptr<EnginePart> Time::makeClock() { return std::make_unique<Clock>(); }

float Time::deltaTime() {
  const Clock& g = clock();
  return g.fixed ? kFixedStep : g.delta;
}
// Real time knows no fixed step: inside one it is still the frame's real delta.
float Time::unscaledDeltaTime() { return clock().unscaledDelta; }
float Time::timeScale() { return clock().scale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
int64_t Time::frameCount() { return clock().frames; }
bool Time::inFixedStep() { return clock().fixed; }

void Time::beginFrame(float unscaledDt) {
  Clock& g = clock();
  g.unscaledDelta = std::max(0.0f, unscaledDt);
  // The cap applies after scaling and to game time alone: with scale 2, a 0.01 s frame gives 0.02
  // s if that is under kMaxCatchUp. Time cut off here is lost to time() but still counted in
  // unscaledTime().
  g.delta = std::min(g.unscaledDelta * g.scale, kMaxCatchUp);
  g.time += g.delta;
  g.unscaledTime += g.unscaledDelta;
  ++g.frames;
}

void Time::setFixed(bool inFixed) { clock().fixed = inFixed; }
void Time::reset() {
  Clock& g = clock();
  g.delta = g.unscaledDelta = 0;
  g.scale = 1;
  g.time = g.unscaledTime = 0;
  g.frames = 0;
  g.fixed = false;
}

}  // namespace engine
