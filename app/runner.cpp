#include "app/runner.h"

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_collector.h"
#include "engine/window/window.h"
#include "game/boot.h"

#include <SDL.h>

#include <algorithm>

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool stopAt(const Options& o, int64_t frame) {
  if (o.frames && frame >= *o.frames) return true;
  if (o.seconds && engine::Time::unscaledTime() + 1e-9 >= *o.seconds) return true;
  return false;
}

// Headless: a fixed frame delta, so a run with the same seed and input repeats exactly.
int runHeadless(const Options& o) {
  engine::World& world = engine::World::instance();
  int64_t frame = 0;
  while (!stopAt(o, frame)) {
    world.frame(kHeadlessFrame);
    ++frame;
    if (!game::afterFrame()) break;
  }
  return game::exitCode();
}

// The window: real frame time (capped so a stall does not fast-forward the game), except for
// screenshots, which use the headless frame delta so the same frame number shows the same scene.
int runWindow(const Options& o, engine::Window& window) {
  engine::World& world = engine::World::instance();
  engine::SceneRenderer scene;
  engine::UiCollector ui;
  ui.install(scene, window.renderer());
  engine::RenderFrame frame;
  const bool fixedDelta = !o.screenshot.empty();
  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  int64_t n = 0;
  bool keepGoing = true;
  while (keepGoing && window.pollEvents(&engine::Input::sink())) {
    if (stopAt(o, n)) break;
    const uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    if (fixedDelta || n == 0) dt = kHeadlessFrame;
    dt = std::clamp(dt, 0.0f, 0.1f);
    world.frame(dt);
    ++n;
    keepGoing = game::afterFrame();
    scene.build(frame);
    window.render(frame);
    if (!o.screenshot.empty() && n == o.atFrame) {
      if (!window.writeScreenshot(o.screenshot)) {
        engine::logError("could not write the screenshot {}", o.screenshot);
        return 1;
      }
      engine::logInfo("screenshot of frame {} written to {}", n, o.screenshot);
      break;
    }
    window.present();
  }
  return game::exitCode();
}

}  // namespace

int run(const Options& o) {
  engine::Log::setLevel(o.logLevel);
  engine::Random::seed(o.seed);
  if (!o.contentDir.empty()) engine::Content::setRoot(o.contentDir);
  if (!o.dataDir.empty()) engine::DataDir::set(o.dataDir);
  engine::Display::setDpi(o.dpi);
  engine::Display::setScreenSize(o.screenWidth, o.screenHeight);
  if (o.safeArea) {
    const auto& a = *o.safeArea;
    engine::Display::setSafeArea({static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]),
                                  static_cast<float>(a[3])});
  }

  if (o.headless && !o.frames && !o.seconds && o.script.empty()) {
    engine::logError("--headless needs --frames, --seconds or --script to know when to stop");
    return 2;
  }

  std::unique_ptr<engine::Window> window;
  if (o.headless) {
    engine::Haptics::setDeviceEnabled(false);
    engine::Audio::useSilentOutput();
  } else {
    engine::WindowSettings ws;
    ws.size = {o.screenWidth, o.screenHeight};
    ws.hidden = !o.screenshot.empty();
    std::string error;
    window = engine::Window::create(ws, &error);
    if (!window) {
      engine::logError("cannot open the window: {} (try --headless)", error);
      return 1;
    }
    engine::Audio::openDevice();
  }

  game::BootOptions boot;
  boot.contentDir = engine::Content::root();
  boot.level = o.level;
  boot.scriptFile = o.script;
  boot.stateEvery = o.stateEvery;
  boot.autoplay = o.autoplay;
  if (!game::boot(boot)) return 1;

  int code = window ? runWindow(o, *window) : runHeadless(o);
  engine::World::instance().reset();
  engine::Content::clearCache();
  engine::Audio::shutdown();
  engine::Haptics::shutdown();
  window.reset();
  return code;
}

}  // namespace app
