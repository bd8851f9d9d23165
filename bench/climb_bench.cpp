// One fixed step of the real climbing level 4 with the real figure content: the player's figure
// hangs from one hand while the other is pressed and pulled toward a pointer that swings
// between two far points, so the steering force, the hold's spring and every ragdoll joint are
// loaded at once. BM_ClimbFrame runs whole 0.02 s frames (exactly one fixed step each, with the
// game's own fixed-update, input and frame work).
#include "bench/bench_engine.h"
#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "game/boot.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr float kStep = 0.02f;

struct ClimbScene {
  benchsupport::BenchEngine benchEngine;
  glm::vec2 a{0}, b{0};
  int64_t n = 0;
  bool ok = false;
  PlayerMainBodyPart* player = nullptr;
  float reachMax = 0;  // the largest hand-to-spine distance seen, to show the load is real

  ClimbScene() {
    engine::Log::setLevel(engine::LogLevel::Error);
    game::BootOptions boot;
    boot.contentDir = GRIPDUNK_CONTENT_DIR;
    boot.level = 4;
    if (!game::boot(boot)) return;
    // Boot, level load, camera hand-over, the start jump and a little settling.
    for (int i = 0; i < 200; ++i) engine::World::instance().frame(1.0f / 60.0f);
    Level* level =
        LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
    player = level ? level->Player() : nullptr;
    engine::Camera* camera =
        CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance()->MainCamera();
    if (!player || !camera || player->StickableParts().size() < 2) return;
    StickablePart* hand = player->StickableParts()[1].get();
    const glm::vec2 at(camera->worldToScreenPoint(hand->transform().position()));
    engine::Input::sink().pointerMove(at);
    engine::Input::sink().pointerDown(at, 0);
    engine::World::instance().frame(kStep);
    // Far up and to the side, then far down on the other side: beyond the reach both ways.
    a = at + glm::vec2(300, 350);
    b = at + glm::vec2(-250, -300);
    for (int i = 0; i < 50; ++i) step();
    ok = true;
  }
  // Swings the pointer every second.
  void step() {
    engine::Input::sink().pointerMove((n++ / 50) % 2 ? b : a);
    engine::World::instance().frame(kStep);
    if (engine::Transform* spine = player->Spine())
      for (const auto& h : player->StickableParts())
        if (StickablePart* hand = h.get())
          reachMax =
              std::max(reachMax, glm::length(hand->transform().position() - spine->position()));
  }
};

void BM_ClimbFrame(benchmark::State& state) {
  ClimbScene scene;
  if (!scene.ok) {
    state.SkipWithError("the climbing level did not come up");
    return;
  }
  for (auto _ : state) scene.step();
  state.counters["reach_max"] = scene.reachMax;
}
BENCHMARK(BM_ClimbFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same, as the median of single timed steps (steadier on a shared machine).
void BM_ClimbStepMedian(benchmark::State& state) {
  ClimbScene scene;
  if (!scene.ok) {
    state.SkipWithError("the climbing level did not come up");
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.step();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us.empty() ? 0.0 : us[us.size() / 2];
  state.counters["reach_max"] = scene.reachMax;
}
BENCHMARK(BM_ClimbStepMedian)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
