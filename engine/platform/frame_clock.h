#pragma once
// The real-time clock the window loop measures frames with (SDL's performance counter), so the
// executable needs no SDL of its own.
#include <cstdint>

namespace engine {

class FrameClock {
 public:
  FrameClock();
  // Seconds since the previous call (or since construction).
  double lap();
  // Seconds on a monotonic clock with an arbitrary origin.
  static double now();
  // Gives up the CPU for about that long (frame pacing); non-positive returns at once.
  static void sleep(double seconds);

 private:
  uint64_t m_Last = 0;
};

}  // namespace engine
