#pragma once
// Paces the window loop to the display's refresh rate when presenting does not wait for it
// (no vsync, as under Xvfb or with a driver that ignores the swap interval): after each frame
// it sleeps for what is left of the frame's share of time. With working vsync the present has
// already waited that long and the pacer sleeps nothing.
namespace app {

class FramePacer {
 public:
  static constexpr double kFallbackHz = 60.0;

  // hz <= 0 (unknown) paces at kFallbackHz.
  explicit FramePacer(double hz) : m_Interval(1.0 / (hz > 0.0 ? hz : kFallbackHz)) {}

  double interval() const { return m_Interval; }
  // How long to sleep after a frame that took `frameSeconds` (work and present): the rest of
  // the interval, minus a little slack for the sleep's own lateness; 0 when the frame used it up.
  double sleepFor(double frameSeconds) const;

 private:
  double m_Interval;
};

}  // namespace app
