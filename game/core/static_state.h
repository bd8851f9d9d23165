#pragma once
// Class-wide registrations (singleton instances, the configuration asset) must not outlive the
// world they point into. Each registers a reset here; they run when the world is reset.
#include <functional>

class StaticState {
 public:
  static void onWorldReset(std::function<void()> reset);
};
