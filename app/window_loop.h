#pragma once
// One frame of the window, and the end of the run. The desktop's loop and the browser's
// animation frames (engine::MainLoop) call the same frame().
#include "app/frame_pacer.h"
#include "app/options.h"

#include "engine/platform/frame_clock.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_collector.h"

#include <cstdint>
#include <vector>

namespace engine {
class Window;
}

namespace app {

// --frames or --seconds reached: the run is over (the window's loop and the headless one).
bool stopAt(const Options& o, int64_t frame);

class WindowLoop {
 public:
  WindowLoop(const Options& options, engine::Window& window);
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Events, game, drawing and present of one frame; false once the run is over.
  bool frame();
  // After the last frame: the --frame-stats line, a missed --screenshot. The exit code.
  int finish();

 private:
  const Options m_O;  // a copy: in a browser the frames run after main has returned
  engine::Window& m_Window;
  engine::SceneRenderer m_Scene;
  engine::UiCollector m_Ui;
  engine::RenderFrame m_Drawn;
  engine::FrameClock m_Clock;
  FramePacer m_Pacer;
  const bool m_FixedDelta;
  int64_t m_N = 0;
  bool m_ShotTaken = false;
  int m_Failed = 0;  // exit code of a failure inside a frame (a screenshot not written)
  // --frame-stats: each frame's work (game, drawing, present; not the pacing sleep) in ms.
  std::vector<double> m_Work;
  double m_FirstPresent = -1.0;
};

}  // namespace app
