// Frame time of a busy scene at the phone's resolution: 200 primitives, 50 particles and 50 UI
// elements, drawn offscreen (SDL_VIDEODRIVER=offscreen uses Mesa's software renderer here).
// GRIPDUNK_BENCH_PNG=file writes one frame of the scene as PNG for a look at it.
#include <benchmark/benchmark.h>

#include "bench/bench_engine.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_collector.h"
#include "engine/window/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

glm::mat4 trs(glm::vec3 p, glm::vec3 euler, glm::vec3 s) {
  return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(glm::quat(glm::radians(euler))) *
         glm::scale(glm::mat4(1.0f), s);
}

void mesh(RenderFrame& f, MeshKind kind, glm::mat4 m, glm::vec4 c) {
  f.meshes.push_back({MeshLibrary::handleOf(kind), m, c});
}

RenderFrame busyScene() {
  RenderFrame f;
  f.camera.position = {0, 4, -16};
  f.camera.rotation = glm::quat(glm::radians(glm::vec3(-4, 0, 0)));
  f.camera.fieldOfView = 50;
  const glm::vec4 wall(0.93f, 0.84f, 0.72f, 1), hold(0.98f, 0.55f, 0.32f, 1),
      holdB(0.36f, 0.72f, 0.86f, 1);
  mesh(f, MeshKind::Plane, trs({0, -1, 4}, {0, 0, 0}, {3, 1, 3}), {0.55f, 0.78f, 0.52f, 1});
  mesh(f, MeshKind::Box, trs({0, 5, 2}, {0, 0, 0}, {14, 12, 0.5f}), wall);
  // Holds on the wall.
  int n = 0;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 7; ++x, ++n) {
      const glm::vec3 p(static_cast<float>(-6 + x * 2) + static_cast<float>(y % 2) * 0.7f,
                        -0.2f + static_cast<float>(y) * 1.6f, 1.6f);
      if (n % 3 == 0)
        mesh(f, MeshKind::Capsule, trs(p, {0, 0, 90}, {0.35f, 0.35f, 0.35f}), n % 2 ? hold : holdB);
      else
        mesh(f, MeshKind::Sphere, trs(p, {0, 0, 0}, glm::vec3(0.45f)), n % 2 ? hold : holdB);
    }
  // Two figures made of capsules and spheres.
  auto figure = [&](glm::vec3 at, glm::vec4 body) {
    mesh(f, MeshKind::Capsule, trs(at, {0, 0, 0}, {0.7f, 0.55f, 0.5f}), body);
    mesh(f, MeshKind::Sphere, trs(at + glm::vec3(0, 1.0f, 0), {0, 0, 0}, glm::vec3(0.6f)),
         {1.0f, 0.86f, 0.72f, 1});
    for (float side : {-1.0f, 1.0f}) {
      mesh(f, MeshKind::Capsule,
           trs(at + glm::vec3(side * 0.6f, 0.6f, 0), {0, 0, side * 50}, {0.22f, 0.45f, 0.22f}),
           body);
      mesh(f, MeshKind::Sphere,
           trs(at + glm::vec3(side * 1.0f, 1.05f, -0.05f), {0, 0, 0}, glm::vec3(0.28f)),
           {1.0f, 0.86f, 0.72f, 1});
      mesh(f, MeshKind::Capsule,
           trs(at + glm::vec3(side * 0.25f, -0.85f, 0), {0, 0, side * 8}, {0.25f, 0.5f, 0.25f}),
           {0.25f, 0.28f, 0.4f, 1});
    }
  };
  figure({-2.5f, 3.2f, 1.0f}, {0.25f, 0.55f, 0.95f, 1});
  figure({3.0f, 5.0f, 1.0f}, {0.92f, 0.3f, 0.35f, 1});
  // Baskets: backboard, hoop, pole.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 b(side * 4.2f, 10.5f, 1.0f);
    mesh(f, MeshKind::Box, trs(b + glm::vec3(0, 0.8f, 0.3f), {0, 0, 0}, {2.4f, 1.6f, 0.12f}),
         {0.97f, 0.97f, 0.98f, 1});
    mesh(f, MeshKind::Torus, trs(b + glm::vec3(0, 0, -0.45f), {0, 0, 0}, glm::vec3(1.3f)),
         {0.95f, 0.35f, 0.15f, 1});
  }
  mesh(f, MeshKind::Sphere, trs({-1.4f, 4.3f, 0.7f}, {0, 0, 0}, glm::vec3(0.7f)),
       {0.98f, 0.5f, 0.12f, 1});
  // Fill up to 200 primitives with scattered clouds of boxes and cylinders behind the wall.
  for (int i = 0; f.meshes.size() < 200; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;
    const glm::vec3 p(glm::cos(a) * static_cast<float>(9 + i % 5),
                      2 + static_cast<float>(i % 7) * 1.7f, 6 + static_cast<float>(i % 4) * 3.0f);
    mesh(f, i % 2 ? MeshKind::Cylinder : MeshKind::Box,
         trs(p, {static_cast<float>(i) * 17.0f, static_cast<float>(i) * 31.0f, 0}, glm::vec3(0.6f)),
         {0.7f + 0.05f * static_cast<float>(i % 4), 0.8f, 0.9f - 0.05f * static_cast<float>(i % 3),
          1});
  }
  // A burst of sparkles around the ball.
  for (int i = 0; i < 50; ++i) {
    const float a = static_cast<float>(i) * 2.39996f, r = 0.4f + 0.03f * static_cast<float>(i);
    f.particles.push_back({glm::vec3(-1.4f + glm::cos(a) * r, 4.3f + glm::sin(a) * r, 0.5f),
                           0.12f + 0.004f * static_cast<float>(i % 10),
                           {1.0f, 0.9f, 0.4f, 0.9f}});
  }
  // HUD: score blocks, coin wallet, a countdown ring, a button with its label, and rows of
  // small dots to reach 50 elements.
  const glm::vec4 panel(0.12f, 0.14f, 0.22f, 0.78f);
  auto rounded = [&](glm::vec2 min, glm::vec2 max, glm::vec4 c) {
    UiDraw d = UiDraw::rect(min, max, c, "builtin:rounded");
    d.sliceBorder = Sprite::builtin("builtin:rounded")->border();
    d.sliceScale = 0.5f;
    return d;
  };
  f.ui.push_back(rounded({20, 860}, {250, 940}, panel));
  f.ui.push_back(UiDraw::label({20, 860}, {250, 940}, "YOU 2", 40, {0.55f, 0.8f, 1, 1}));
  f.ui.push_back(rounded({290, 860}, {520, 940}, panel));
  f.ui.push_back(UiDraw::label({290, 860}, {520, 940}, "RIVAL 1", 40, {1, 0.6f, 0.6f, 1}));
  f.ui.push_back(rounded({350, 790}, {520, 845}, panel));
  f.ui.push_back(UiDraw::rect({358, 797}, {398, 837}, {1, 0.82f, 0.2f, 1}, "circle"));
  UiDraw coins = UiDraw::label({405, 790}, {515, 845}, "1250", 32, {1, 1, 1, 1});
  coins.alignH = TextAlignH::Left;
  f.ui.push_back(coins);
  f.ui.push_back(UiDraw::rect({30, 770}, {100, 840}, {1, 1, 1, 0.25f}, "circle"));
  UiDraw ring = UiDraw::rect({30, 770}, {100, 840}, {1, 1, 1, 0.9f}, "circle");
  ring.fill = FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.fillAmount = 0.65f;
  f.ui.push_back(ring);
  f.ui.push_back(rounded({120, 60}, {420, 150}, {0.3f, 0.78f, 0.42f, 1}));
  f.ui.push_back(UiDraw::label({120, 60}, {420, 150}, "TAP TO START", 38, {1, 1, 1, 1}));
  UiDraw bar = UiDraw::rect({120, 170}, {420, 182}, {1, 1, 1, 0.9f});
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.4f;
  f.ui.push_back(UiDraw::rect({120, 170}, {420, 182}, {0, 0, 0, 0.3f}));
  f.ui.push_back(bar);
  for (int i = 0; f.ui.size() < 50; ++i) {
    const float col = static_cast<float>(i % 13), row = static_cast<float>(i / 13);
    f.ui.push_back(UiDraw::rect({150.0f + col * 18.0f, 200.0f + row * 18.0f},
                                {160.0f + col * 18.0f, 210.0f + row * 18.0f}, {1, 1, 1, 0.5f},
                                "circle"));
  }
  return f;
}

Window* sharedWindow() {
  static std::unique_ptr<Window> window = [] {
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;  // measure the work, not the display's refresh
    std::string error;
    auto w = Window::create(s, &error);
    if (!w) {
      fprintf(stderr, "no GL window: %s\n", error.c_str());
      return w;
    }
    // The built-in UI sprites come from memory, as they do in the game.
    static UiCollector sprites;
    w->renderer().setTextureProvider(
        [](const std::string& name, Bitmap& out) { return sprites.spritePixels(name, out); });
    return w;
  }();
  return window.get();
}

// Parts of the busy frame on their own, to see what costs what.
enum Part { KAll, KSkyOnly, KMeshesOnly, KParticlesOnly, KUiOnly };

void BM_RenderBusyFrame(benchmark::State& state) {
  Window* window = sharedWindow();
  if (!window) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  benchsupport::BenchEngine benchEngine(window);  // the meshes and the font
  RenderFrame frame = busyScene();
  const auto part = static_cast<Part>(state.range(0));
  if (part != KAll && part != KMeshesOnly) frame.meshes.clear();
  if (part != KAll && part != KParticlesOnly) frame.particles.clear();
  if (part != KAll && part != KUiOnly) frame.ui.clear();
  window->render(frame);  // first frame makes glyphs and uploads meshes
  glFinish();
  if (const char* png = std::getenv("GRIPDUNK_BENCH_PNG"); png && part == KAll)
    window->writeScreenshot(png);
  window->present();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    window->render(frame);
    glFinish();  // the software renderer works lazily: wait until the frame is really drawn
    window->present();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["draw_calls"] = window->renderer().stats().drawCalls;
  state.counters["meshes"] = window->renderer().stats().meshes;
}
BENCHMARK(BM_RenderBusyFrame)
    ->ArgName("part")  // 0 all, 1 sky only, 2 meshes, 3 particles, 4 UI
    ->DenseRange(KAll, KUiOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
