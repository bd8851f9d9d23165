// The window loop's pacing: what is left of a refresh interval is slept, nothing when the frame
// (work plus a present that waited for vsync) used it up.
#include <gtest/gtest.h>

#include "app/frame_pacer.h"

namespace {

TEST(FramePacer, SleepsTheRestOfTheRefreshIntervalAndNothingPastIt) {
  const app::FramePacer at60(60.0);
  EXPECT_NEAR(at60.interval(), 1.0 / 60.0, 1e-12);
  // Unknown refresh rates pace at 60 Hz.
  EXPECT_NEAR(app::FramePacer(0).interval(), 1.0 / 60.0, 1e-12);
  EXPECT_NEAR(app::FramePacer(-5).interval(), 1.0 / 60.0, 1e-12);
  EXPECT_NEAR(app::FramePacer(144).interval(), 1.0 / 144.0, 1e-12);

  struct Case {
    double frame;
    double low, high;  // the sleep's bounds
  } cases[] = {
      {0.0, 0.0150, 1.0 / 60.0},  // an unpaced present: almost the whole interval
      {0.004, 0.0115, 0.0127},    // a light frame
      {1.0 / 60.0, 0.0, 0.0},     // vsync already waited
      {0.05, 0.0, 0.0},           // a slow frame is not made slower
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const double s = at60.sleepFor(c.frame);
    EXPECT_GE(s, c.low);
    EXPECT_LE(s, c.high);
  }
  // Over a second of instant frames, frames plus sleeps add up to about 60 a second.
  double t = 0;
  int frames = 0;
  while (t < 1.0) {
    t += at60.sleepFor(0.0) + 0.0005;  // the sleep comes back about its slack late
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
}

}  // namespace
