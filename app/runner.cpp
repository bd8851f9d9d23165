#include "app/runner.h"

#include "app/window_loop.h"

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/platform/install_dir.h"
#include "engine/platform/main_loop.h"
#include "engine/runtime/engine.h"
#include "engine/window/window.h"
#include "game/boot.h"
#include "game/game_registration.h"

#include <memory>

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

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

}  // namespace

int run(const Options& o) {
  engine::Log::setLevel(o.logLevel);
  {
    std::string problem;
    if (!o.contentDir.empty() && !engine::Content::checkRoot(o.contentDir, problem)) {
      engine::logError("--content {}: {}", o.contentDir, problem);
      return 1;
    }
    if (o.contentDir.empty() &&
        !engine::Content::checkRoot(engine::InstallDir::contentDir(), problem)) {
      engine::logError(
          "cannot find the game's content beside the executable: {}; reinstall the game, or give "
          "--content DIR",
          problem);
      return 1;
    }
  }

  if (o.headless && !o.frames && !o.seconds && o.script.empty()) {
    engine::logError("--headless needs --frames, --seconds or --script to know when to stop");
    return 2;
  }

  // What the run uses, owned by the frames' functions: in a browser they outlive this call.
  struct Session {
    std::unique_ptr<engine::Window> window;  // made before the engine, dropped after it
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<WindowLoop> loop;
  };
  auto session = std::make_shared<Session>();
  std::unique_ptr<engine::Window>& window = session->window;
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
  settings.registerTypes = &game::registerTypes;
  session->engine = std::make_unique<engine::Engine>(settings);
  if (o.safeArea) {
    const auto& a = *o.safeArea;
    engine::Display::setSafeArea({static_cast<float>(a[0]), static_cast<float>(a[1]),
                                  static_cast<float>(a[2]), static_cast<float>(a[3])});
  }

  game::BootOptions boot;
  boot.contentDir = engine::Content::root();
  boot.level = o.level;
  boot.scriptFile = o.script;
  boot.stateEvery = o.stateEvery;
  boot.autoplay = o.autoplay;
  boot.seed = o.seed;
  boot.backKeyQuits = !engine::MainLoop::browserDriven();
  if (!game::boot(boot)) return 1;

  if (!window) {
    const int code = runHeadless(o);
    game::shutdown();
    return code;
  }
  session->loop = std::make_unique<WindowLoop>(o, *window);
  // The engine goes first (objects, content, audio, haptics), then the window and its GL context.
  return engine::MainLoop::run([session] { return session->loop->frame(); },
                               [session] {
                                 const int code = session->loop->finish();
                                 game::shutdown();  // coins still in the air are credited
                                 session->loop.reset();
                                 session->engine.reset();
                                 session->window.reset();
                                 return code;
                               });
}

}  // namespace app
