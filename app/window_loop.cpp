#include "app/window_loop.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/main_loop.h"
#include "engine/window/window.h"
#include "game/boot.h"

#include <algorithm>

namespace app {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

// Taken while the executable initialises, before main: the start the first frame is timed from.
const double kProcessStart = engine::FrameClock::now();

double percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0.0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

}  // namespace

bool stopAt(const Options& o, int64_t frame) {
  if (o.frames && frame >= *o.frames) return true;
  if (o.seconds && engine::Time::unscaledTime() + 1e-9 >= *o.seconds) return true;
  return false;
}

// Real frame time (capped so a stall, or a hidden browser tab, does not fast-forward the game),
// except for screenshots, which use the headless frame delta so the same frame number shows the
// same scene.
WindowLoop::WindowLoop(const Options& o, engine::Window& window)
    : o_(o), window_(window), pacer_(window.refreshRate()), fixedDelta_(!o.screenshot.empty()) {
  ui_.install(scene_, window.renderer());
  if (o.frameStats) work_.reserve(o.frames ? static_cast<size_t>(std::min<int64_t>(*o.frames, 1 << 20)) : 1 << 16);
}

bool WindowLoop::frame() {
  if (!window_.pollEvents(&engine::Input::sink())) return false;
  if (stopAt(o_, n_)) return false;
  if (window_.paused()) {  // the player is away: no frame, so no physics and no game time
    if (!engine::MainLoop::browserDriven()) window_.waitForEvents(100);
    clock_.lap();
    return true;
  }
  engine::World& world = engine::World::instance();
  float dt = static_cast<float>(clock_.lap());
  if (fixedDelta_ || n_ == 0) dt = kFixedFrame;
  dt = std::clamp(dt, 0.0f, 0.1f);
  const double frameStart = engine::FrameClock::now();
  world.frame(dt);
  ++n_;
  const bool keepGoing = game::afterFrame();
  scene_.build(drawn_);
  window_.render(drawn_);
  if (!o_.screenshot.empty() && n_ == o_.atFrame) {
    shotTaken_ = true;
    if (!window_.writeScreenshot(o_.screenshot)) {
      engine::logError("could not write the screenshot {}", o_.screenshot);
      failed_ = 1;
      return false;
    }
    engine::logInfo("screenshot of frame {} written to {}", n_, o_.screenshot);
    return false;
  }
  window_.present();
  if (o_.frameStats) {
    const double done = engine::FrameClock::now();
    if (firstPresent_ < 0) firstPresent_ = done - kProcessStart;
    if (work_.size() < work_.capacity()) work_.push_back((done - frameStart) * 1000.0);
  }
  // What the first frame did not need, while the boot screen is still black: the other
  // pipelines, and the sound device (probing for one can take a tenth of a second).
  if (n_ == 1) {
    window_.renderer().buildPrograms();
    engine::Audio::openDevice();
  }
  // Without vsync the present returns at once: wait out the rest of the refresh interval. In a
  // browser the page paces the frames, and a wait would only block it.
  if (!fixedDelta_ && !engine::MainLoop::browserDriven())
    engine::FrameClock::sleep(pacer_.sleepFor(engine::FrameClock::now() - frameStart));
  return keepGoing;
}

int WindowLoop::finish() {
  if (o_.frameStats) {
    const size_t frames = work_.size();
    const double median = percentile(work_, 0.5), p90 = percentile(work_, 0.9);
    engine::logInfo("frame stats: {} frames, median {:.3f} ms, 90th percentile {:.3f} ms, first frame presented {:.1f} ms "
                    "after start",
                    frames, median, p90, firstPresent_ * 1000.0);
  }
  if (failed_) return failed_;
  if (!o_.screenshot.empty() && !shotTaken_) {
    // The run ended (window closed, script done, --seconds) before the frame to capture.
    engine::logError("the run ended after frame {}, before --at-frame {}; no screenshot written to {}", n_, o_.atFrame,
                     o_.screenshot);
    return 1;
  }
  return game::exitCode();
}

}  // namespace app
