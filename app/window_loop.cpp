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
    : m_O(o), m_Window(window), m_Pacer(window.refreshRate()), m_FixedDelta(!o.screenshot.empty()) {
  m_Ui.install(m_Scene, window.renderer());
  if (o.frameStats)
    m_Work.reserve(o.frames ? static_cast<size_t>(std::min<int64_t>(*o.frames, 1 << 20)) : 1 << 16);
}

bool WindowLoop::frame() {
  if (!m_Window.pollEvents(&engine::Input::sink())) return false;
  if (stopAt(m_O, m_N)) return false;
  if (m_Window.paused()) {  // the player is away: no frame, so no physics and no game time
    if (!engine::MainLoop::browserDriven()) m_Window.waitForEvents(100);
    m_Clock.lap();
    return true;
  }
  engine::World& world = engine::World::instance();
  float dt = static_cast<float>(m_Clock.lap());
  if (m_FixedDelta || m_N == 0) dt = kFixedFrame;
  dt = std::clamp(dt, 0.0f, 0.1f);
  const double frameStart = engine::FrameClock::now();
  world.frame(dt);
  ++m_N;
  const bool keepGoing = game::afterFrame();
  m_Scene.build(m_Drawn);
  m_Window.render(m_Drawn);
  if (!m_O.screenshot.empty() && m_N == m_O.atFrame) {
    m_ShotTaken = true;
    if (!m_Window.writeScreenshot(m_O.screenshot)) {
      engine::logError("could not write the screenshot {}", m_O.screenshot);
      m_Failed = 1;
      return false;
    }
    engine::logInfo("screenshot of frame {} written to {}", m_N, m_O.screenshot);
    return false;
  }
  m_Window.present();
  if (m_O.frameStats) {
    const double done = engine::FrameClock::now();
    if (m_FirstPresent < 0) m_FirstPresent = done - kProcessStart;
    if (m_Work.size() < m_Work.capacity()) m_Work.push_back((done - frameStart) * 1000.0);
  }
  // What the first frame did not need, while the boot screen is still black: the other
  // pipelines, and the sound device (probing for one can take a tenth of a second).
  if (m_N == 1) {
    m_Window.renderer().buildPrograms();
    engine::Audio::openDevice();
  }
  // Without vsync the present returns at once: wait out the rest of the refresh interval. In a
  // browser the page paces the frames, and a wait would only block it.
  if (!m_FixedDelta && !engine::MainLoop::browserDriven())
    engine::FrameClock::sleep(m_Pacer.sleepFor(engine::FrameClock::now() - frameStart));
  return keepGoing;
}

int WindowLoop::finish() {
  if (m_O.frameStats) {
    const size_t frames = m_Work.size();
    const double median = percentile(m_Work, 0.5), p90 = percentile(m_Work, 0.9);
    engine::logInfo(
        "frame stats: {} frames, median {:.3f} ms, 90th percentile {:.3f} ms, first frame "
        "presented {:.1f} ms "
        "after start",
        frames, median, p90, m_FirstPresent * 1000.0);
  }
  if (m_Failed) return m_Failed;
  if (!m_O.screenshot.empty() && !m_ShotTaken) {
    // The run ended (window closed, script done, --seconds) before the frame to capture.
    engine::logError(
        "the run ended after frame {}, before --at-frame {}; no screenshot written to {}", m_N,
        m_O.atFrame, m_O.screenshot);
    return 1;
  }
  return game::exitCode();
}

}  // namespace app
