#include "engine/platform/main_loop.h"

// The browser's loop is in main_loop_web.cpp.
#if !defined(__EMSCRIPTEN__)

namespace engine {

int MainLoop::run(std::function<bool()> frame, std::function<int()> done) {
  while (frame()) {
  }
  return done();
}

bool MainLoop::browserDriven() { return false; }

}  // namespace engine

#endif
