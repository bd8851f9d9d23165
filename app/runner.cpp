#include "app/runner.h"

#include "app/frame_pacer.h"

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/haptics.h"
#include "engine/platform/install_dir.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_collector.h"
#include "engine/runtime/engine.h"
#include "engine/window/window.h"
#include "game/boot.h"

#include <algorithm>
#include <vector>

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Taken while the executable initialises, before main: the start the first frame is timed from.
const double kProcessStart = engine::FrameClock::now();

double percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0.0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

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
  engine::FrameClock clock;
  const FramePacer pacer(window.refreshRate());
  int64_t n = 0;
  bool keepGoing = true;
  bool shotTaken = false;
  // --frame-stats: each frame's work (game, drawing, present; not the pacing sleep) in ms.
  std::vector<double> work;
  if (o.frameStats) work.reserve(o.frames ? static_cast<size_t>(std::min<int64_t>(*o.frames, 1 << 20)) : 1 << 16);
  double firstPresent = -1.0;
  while (keepGoing && window.pollEvents(&engine::Input::sink())) {
    if (stopAt(o, n)) break;
    if (window.paused()) {  // the player is away: no frame, so no physics and no game time
      window.waitForEvents(100);
      clock.lap();
      continue;
    }
    float dt = static_cast<float>(clock.lap());
    if (fixedDelta || n == 0) dt = kHeadlessFrame;
    dt = std::clamp(dt, 0.0f, 0.1f);
    const double frameStart = engine::FrameClock::now();
    world.frame(dt);
    ++n;
    keepGoing = game::afterFrame();
    scene.build(frame);
    window.render(frame);
    if (!o.screenshot.empty() && n == o.atFrame) {
      shotTaken = true;
      if (!window.writeScreenshot(o.screenshot)) {
        engine::logError("could not write the screenshot {}", o.screenshot);
        return 1;
      }
      engine::logInfo("screenshot of frame {} written to {}", n, o.screenshot);
      break;
    }
    window.present();
    if (o.frameStats) {
      const double done = engine::FrameClock::now();
      if (firstPresent < 0) firstPresent = done - kProcessStart;
      if (work.size() < work.capacity()) work.push_back((done - frameStart) * 1000.0);
    }
    // What the first frame did not need, while the boot screen is still black: the other
    // pipelines, and the sound device (probing for one can take a tenth of a second).
    if (n == 1) {
      window.renderer().buildPrograms();
      engine::Audio::openDevice();
    }
    // Without vsync the present returns at once: wait out the rest of the refresh interval.
    if (!fixedDelta) engine::FrameClock::sleep(pacer.sleepFor(engine::FrameClock::now() - frameStart));
  }
  if (o.frameStats) {
    const size_t frames = work.size();
    const double median = percentile(work, 0.5), p90 = percentile(work, 0.9);
    engine::logInfo("frame stats: {} frames, median {:.3f} ms, 90th percentile {:.3f} ms, first frame presented {:.1f} ms "
                    "after start",
                    frames, median, p90, firstPresent * 1000.0);
  }
  if (!o.screenshot.empty() && !shotTaken) {
    // The run ended (window closed, script done, --seconds) before the frame to capture.
    engine::logError("the run ended after frame {}, before --at-frame {}; no screenshot written to {}", n, o.atFrame,
                     o.screenshot);
    return 1;
  }
  return game::exitCode();
}

}  // namespace

int run(const Options& o) {
  engine::Log::setLevel(o.logLevel);
  {
    std::string problem;
    if (!o.contentDir.empty() && !engine::Content::checkRoot(o.contentDir, problem)) {
      engine::logError("--content {}: {}", o.contentDir, problem);
      return 1;
    }
    if (o.contentDir.empty() && !engine::Content::checkRoot(engine::InstallDir::contentDir(), problem)) {
      engine::logError("cannot find the game's content beside the executable: {}; reinstall the game, or give "
                       "--content DIR",
                       problem);
      return 1;
    }
  }

  if (o.headless && !o.frames && !o.seconds && o.script.empty()) {
    engine::logError("--headless needs --frames, --seconds or --script to know when to stop");
    return 2;
  }

  std::unique_ptr<engine::Window> window;
  if (!o.headless) {
    engine::WindowSettings ws;
    ws.size = {o.screenWidth, o.screenHeight};
    ws.hidden = !o.screenshot.empty();
    ws.pauseWhenInactive = o.screenshot.empty();
    std::string error;
    window = engine::Window::create(ws, &error);
    if (!window) {
      engine::logError("cannot open the window: {} (or try --headless)", error);
      return 1;
    }
  }

  // The one engine of the run, on the window (or none) and the sound device (or silence).
  engine::EngineSettings settings;
  settings.window = window.get();
  settings.audioDevice = false;  // the window opens it once its first frame is shown
  settings.hapticsDevice = !o.headless;
  settings.contentDir = o.contentDir;
  settings.dataDir = o.dataDir;
  settings.seed = o.seed;
  settings.dpi = o.dpi;
  settings.screenWidth = o.screenWidth;
  settings.screenHeight = o.screenHeight;
  engine::Engine engine(settings);
  if (o.safeArea) {
    const auto& a = *o.safeArea;
    engine::Display::setSafeArea({static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]),
                                  static_cast<float>(a[3])});
  }

  game::BootOptions boot;
  boot.contentDir = engine::Content::root();
  boot.level = o.level;
  boot.scriptFile = o.script;
  boot.stateEvery = o.stateEvery;
  boot.autoplay = o.autoplay;
  boot.seed = o.seed;
  if (!game::boot(boot)) return 1;

  const int code = window ? runWindow(o, *window) : runHeadless(o);
  game::shutdown();
  return code;
  // The engine goes first (objects, content, audio, haptics), then the window and its GL context.
}

}  // namespace app
