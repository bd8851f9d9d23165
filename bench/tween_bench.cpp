// Cost of one tween update with 1,000 tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void perTween(benchmark::State& state) {
  // Seconds per tween update, printed with its SI prefix (e.g. 25ns).
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Plain floats through getter/setter closures: the manager's own overhead.
void BM_FloatTweens(benchmark::State& state) {
  TweenManager m;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    m.to([v] { return *v; }, [v](float a) { *v = a; }, 1.0f, 1.0f + 0.001f * static_cast<float>(i))
        .setLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) {
    m.update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  perTween(state);
}
BENCHMARK(BM_FloatTweens);

// Local moves of 1,000 scene objects: adds the guard lookup and the transform write.
void BM_TransformMoves(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  TweenManager& m = Tweens::manager();
  for (int i = 0; i < kTweens; ++i) {
    GameObject* o = GameObject::create("box");
    Tweens::localMove(o->transform(), {1.0f, 2.0f, 0.0f}, 1.0f + 0.001f * static_cast<float>(i))
        .setEase(Ease::InOutSine)
        .setLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) m.update(kFrame, kFrame);
  perTween(state);
}
BENCHMARK(BM_TransformMoves);

// 1,000 punch-scale pulses, as the popups run them.
void BM_PunchScales(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  TweenManager& m = Tweens::manager();
  for (int i = 0; i < kTweens; ++i) {
    GameObject* o = GameObject::create("button");
    Tweens::punchScale(o->transform(), {0.05f, 0.05f, 0.05f}, 1.5f, 2, 1.0f).setLoops(-1);
  }
  for (auto _ : state) m.update(kFrame, kFrame);
  perTween(state);
}
BENCHMARK(BM_PunchScales);

// 1,000 looping sequences of a tween, an interval and a callback.
void BM_Sequences(benchmark::State& state) {
  TweenManager m;
  std::vector<float> values(kTweens, 0.0f);
  int calls = 0;
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    m.sequence()
        .append(m.to([v] { return *v; }, [v](float a) { *v = a; }, 1.0f, 0.5f))
        .appendInterval(0.2f + 0.001f * static_cast<float>(i))
        .appendCallback([&calls] { ++calls; })
        .setLoops(-1);
  }
  for (auto _ : state) m.update(kFrame, kFrame);
  benchmark::DoNotOptimize(calls);
  perTween(state);
}
BENCHMARK(BM_Sequences);

// Creating and finishing short tweens: the pool's slot reuse.
void BM_CreateAndFinish(benchmark::State& state) {
  TweenManager m;
  float v = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i)
      m.to([&v] { return v; }, [&v](float a) { v = a; }, 1.0f, 0.0f);
    m.update(kFrame, kFrame);
  }
  perTween(state);
}
BENCHMARK(BM_CreateAndFinish);

}  // namespace
