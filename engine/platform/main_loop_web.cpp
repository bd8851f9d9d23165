#include "engine/platform/main_loop.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/web_page.h"

namespace engine {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> done;
};
Loop* g_loop = nullptr;

void animationFrame() {
  if (!g_loop) return;
  WebPage::followScreen();
  // A hidden tab plays nothing (browsers mostly stop the frames anyway); the frame after it
  // shows again has its delta capped by the frame function.
  if (WebPage::hidden()) return;
  if (g_loop->frame()) return;
  emscripten_cancel_main_loop();
  Loop* ending = std::exchange(g_loop, nullptr);
  const int code = ending->done();
  delete ending;
  WebPage::runEnded(code);
}

}  // namespace

int MainLoop::run(std::function<bool()> frame, std::function<int()> done) {
  if (g_loop) {
    logError("MainLoop: a loop is already running");
    return 1;
  }
  g_loop = new Loop{std::move(frame), std::move(done)};
  // Not simulating an endless loop: that unwinds this stack by a JavaScript exception, which
  // wasm exceptions would run the caller's destructors for. The caller's objects live in the
  // two functions instead, and main returns while the page goes on.
  emscripten_set_main_loop(animationFrame, 0, false);
  return 0;
}

bool MainLoop::browserDriven() { return true; }

}  // namespace engine

#endif
