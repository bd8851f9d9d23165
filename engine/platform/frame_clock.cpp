/*
 * Turns SDL's performance counter into seconds for measuring laps, and paces frames with
 * whole-millisecond delays.
 */
#include "engine/platform/frame_clock.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {
double frequency() {
  static const double f = static_cast<double>(SDL_GetPerformanceFrequency());
  return f;
}
}  // namespace

FrameClock::FrameClock() : m_Last(SDL_GetPerformanceCounter()) {}

double FrameClock::lap() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - m_Last) / frequency();
  m_Last = now;
  return dt;
}

double FrameClock::now() { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency(); }

void FrameClock::sleep(double seconds) {
  // Written this way round so that NaN returns too. Below, 0.0167 s becomes 16 ms, and the cap
  // keeps the cast in range.
  if (!(seconds > 0)) return;
  const double ms = std::floor(seconds * 1000.0);
  if (ms >= 1) SDL_Delay(static_cast<Uint32>(ms > 1e6 ? 1e6 : ms));
}

}  // namespace engine
