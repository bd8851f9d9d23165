// Cost of the UI's per-frame work on a HUD-sized tree: 10 panels of 20 images each.
#include <benchmark/benchmark.h>

#include "bench/bench_engine.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

using namespace engine;

namespace {

constexpr int kPanels = 10;
constexpr int kPerPanel = 20;

void buildHud() {
  Display::setScreenSize(1080, 1920);
  GameObject* root = GameObject::create("Canvas");
  root->addComponent<Canvas>();
  root->addComponent<CanvasScaler>()->setMatchWidthOrHeight(0.5f);
  for (int p = 0; p < kPanels; ++p) {
    GameObject* panel = GameObject::create("Panel", &root->transform());
    auto* pr = panel->addComponent<RectTransform>();
    pr->setAnchorMin({0.0f, static_cast<float>(p) / float(kPanels)});
    pr->setAnchorMax({1.0f, static_cast<float>(p + 1) / float(kPanels)});
    pr->setSizeDelta({-20, -10});
    for (int i = 0; i < kPerPanel; ++i) {
      GameObject* o = GameObject::create("Item", &panel->transform());
      auto* r = o->addComponent<RectTransform>();
      r->setAnchorMin({static_cast<float>(i) / float(kPerPanel), 0.0f});
      r->setAnchorMax({static_cast<float>(i + 1) / float(kPerPanel), 1.0f});
      r->setSizeDelta({-4, -4});
      o->addComponent<Image>();
      if (i % 5 == 0) o->addComponent<Button>();
    }
  }
}

// Raycast through all 200 graphics (a point over the bottom-left item, the last one tested).
void BM_Raycast(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  buildHud();
  EventSystem& es = EventSystem::instance();
  for (auto _ : state) benchmark::DoNotOptimize(es.raycast({20, 20}));
}
BENCHMARK(BM_Raycast);

// The layout catch-up the UI does twice a frame.
void BM_SyncAll(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  buildHud();
  for (auto _ : state) Canvas::syncAll();
  state.counters["per_rect"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kPanels * (kPerPanel + 1)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SyncAll);

// A whole frame with a tap on a button: input step, UI events, components, catch-up.
void BM_FrameWithTap(benchmark::State& state) {
  benchsupport::BenchEngine benchEngine;
  buildHud();
  for (auto _ : state) {
    Input::sink().pointerDown({60, 60}, 0);
    Input::sink().pointerUp({60, 60}, 0);
    World::instance().frame(1.0f / 60);
  }
}
BENCHMARK(BM_FrameWithTap);

}  // namespace
