#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {
struct Clock {
  float delta = 0;
  float unscaledDelta = 0;
  float scale = 1;
  double time = 0;
  double unscaledTime = 0;
  int64_t frames = 0;
  bool fixed = false;
};
Clock g;
}  // namespace

float Time::deltaTime() { return g.fixed ? kFixedStep : g.delta; }
// Real time knows no fixed step: inside one it is still the frame's real delta.
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
float Time::timeScale() { return g.scale; }
void Time::setTimeScale(float scale) { g.scale = std::max(0.0f, scale); }
double Time::time() { return g.time; }
double Time::unscaledTime() { return g.unscaledTime; }
int64_t Time::frameCount() { return g.frames; }
bool Time::inFixedStep() { return g.fixed; }

void Time::beginFrame(float unscaledDt) {
  g.unscaledDelta = std::max(0.0f, unscaledDt);
  g.delta = std::min(g.unscaledDelta * g.scale, kMaxCatchUp);
  g.time += g.delta;
  g.unscaledTime += g.unscaledDelta;
  ++g.frames;
}

void Time::setFixed(bool inFixed) { g.fixed = inFixed; }
void Time::reset() { g = Clock{}; }

}  // namespace engine
