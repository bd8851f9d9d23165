/*
 * Screens the obstacles' timings before a tween is built from them: single fields pass through
 * sanitized, then the length of the whole loop through canLoop.
 */
#include "game/obstacles/motion_timing.h"

#include <cmath>

#include "engine/core/log.h"

namespace game {

namespace obstacle_timing {

float sanitized(float seconds, std::string_view component, std::string_view field) {
  if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
  engine::logWarning("{}: {} is {}; using 0", component, field, seconds);
  return 0.0f;
}

bool canLoop(float loopSeconds, std::string_view component) {
  if (loopSeconds > 0.0f) return true;
  engine::logWarning("{}: its timings add up to no time; the motion does not run", component);
  return false;
}

}  // namespace obstacle_timing

}  // namespace game
