#include "app/runner.h"

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/boot.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Headless: a fixed frame delta, so a run with the same seed and input repeats exactly.
int runHeadless(const Options& o) {
  engine::World& world = engine::World::instance();
  int64_t frame = 0;
  while (true) {
    if (o.frames && frame >= *o.frames) break;
    if (o.seconds && engine::Time::unscaledTime() + 1e-9 >= *o.seconds) break;
    world.frame(kHeadlessFrame);
    ++frame;
    if (!game::afterFrame()) break;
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

  if (o.headless && !o.frames && !o.seconds && o.script.empty()) {
    engine::logError("--headless needs --frames, --seconds or --script to know when to stop");
    return 2;
  }

  if (o.headless) {
    engine::Haptics::setDeviceEnabled(false);
    engine::Audio::useSilentOutput();
  }

  game::BootOptions boot;
  boot.contentDir = engine::Content::root();
  boot.level = o.level;
  boot.scriptFile = o.script;
  boot.stateEvery = o.stateEvery;
  boot.autoplay = o.autoplay;
  if (!game::boot(boot)) return 1;

  int code = runHeadless(o);
  engine::World::instance().reset();
  engine::Content::clearCache();
  engine::Audio::shutdown();
  engine::Haptics::shutdown();
  return code;
}

}  // namespace app
