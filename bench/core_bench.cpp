// Cost of the engine core's hot paths: component updates in a frame, and event raises.
#include <benchmark/benchmark.h>

#include "bench/bench_engine.h"
#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class Spinner : public Component {
  ENGINE_COMPONENT(Spinner, Component)
 public:
  float angle = 0;
  void update() override { angle += Time::deltaTime(); }
};
ENGINE_TYPE(Spinner, "BenchSpinner") {}

// A frame of 1,000 objects with three updating components each; reported per component update.
void BM_FrameComponentUpdates(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = GameObject::create("o");
    for (int k = 0; k < 3; ++k) o->addComponent<Spinner>();
  }
  World::instance().frame(1.0f / 60);  // starts
  for (auto _ : state) World::instance().frame(1.0f / 60);
  state.counters["ns_per_update"] =
      benchmark::Counter(3000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameComponentUpdates)->Unit(benchmark::kMicrosecond);

struct Sub {
  int hits = 0;
  void on(int v) { hits += v; }
};

void BM_EventRaise10(benchmark::State& state) {
  Event<int> ev;
  Sub subs[10];
  for (auto& s : subs) ev.add(&s, &Sub::on);
  for (auto _ : state) ev.raise(1);
  benchmark::DoNotOptimize(subs[9].hits);
}
BENCHMARK(BM_EventRaise10);

}  // namespace
