#pragma once
// Timings of the hazards' endless motions come from level content. A negative or non-finite one
// is taken as 0, and a loop that would last no time at all does not run: looping it forever
// would never let a frame end.
#include <string_view>

namespace game {

namespace obstacle_timing {

// The value itself when it is a finite number of 0 or more; else 0, with a warning naming it.
float sanitized(float seconds, std::string_view component, std::string_view field);
// True when a loop of that length can run; false (with a warning) when it is not above 0.
bool canLoop(float loopSeconds, std::string_view component);

}  // namespace obstacle_timing

}  // namespace game
