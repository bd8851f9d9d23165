/*
 * Answers the density, pixel size and safe area of the screen from one state held as an engine
 * part. The size and the fallback density are set from outside, while the effective density is
 * looked up afresh on each call: the page first, then SDL, then the setting. The metrics bridge is
 * built on first use, and the desktop one leads back to that same lookup.
 */
#include "engine/platform/display.h"

#include "engine/platform/web_page.h"

#include "engine/core/engine_part.h"
#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

struct State {
  float dpi = Display::kDefaultDpi;
  int width = Display::kDefaultWidth;
  int height = Display::kDefaultHeight;
  // The safe area as insets from the screen's edges (left, bottom, right, top): a notch stays the
  // same size when the window is resized or goes fullscreen, the area between grows.
  std::optional<ScreenRect> safeInsets;
  // Borrowed: nothing here destroys it, so windowClosed has to be called before the pointer goes
  // stale.
  SDL_Window* window = nullptr;
  std::unique_ptr<DisplayMetricsBridge> bridge;
};

struct DisplayPart final : EnginePart {
  static constexpr PartId kPart = PartId::Display;
  State state;
};

State& state() { return enginePart<DisplayPart>().state; }

}  // namespace

float DesktopDisplayMetrics::displayDensity() { return Display::dpi(); }

#ifndef __ANDROID__
std::unique_ptr<DisplayMetricsBridge> makePlatformDisplayMetrics() {
  return std::make_unique<DesktopDisplayMetrics>();
}
#endif

float Display::dpi() {
  State& s = state();
  if (s.window) {
    if (const float page = WebPage::density(); page > 0) return page;
    // Fails under Xvfb and the offscreen driver; the setting answers then.
    int index = SDL_GetWindowDisplayIndex(s.window);
    float ddpi = 0;
    if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 &&
        std::isfinite(ddpi) && ddpi > 0)
      return ddpi;
  }
  return s.dpi;
}

void Display::setDpi(float dpi) {
  // The finite test is needed beside the sign test, since NaN compares false with 0. Refusing both
  // here keeps the fallback in dpi() positive.
  if (!std::isfinite(dpi) || dpi <= 0) {
    logWarning("Display density {} ignored; it must be a positive number (keeping {})", dpi,
               state().dpi);
    return;
  }
  state().dpi = dpi;
}

float Display::configuredDpi() { return state().dpi; }

int Display::width() { return state().width; }
int Display::height() { return state().height; }

void Display::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    logWarning("Screen size {}x{} ignored; both sides must be positive", width, height);
    return;
  }
  state().width = width;
  state().height = height;
}

ScreenRect Display::safeArea() {
  const State& s = state();
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  if (!s.safeInsets) return {0, 0, w, h};
  const ScreenRect& in = *s.safeInsets;  // x, y: left, bottom; width, height: right, top
  // The clamp matters once the window is smaller than an inset: with a bottom inset of 40 and a
  // height of 30, y becomes 30 and the height 0, never negative.
  const float x = std::clamp(in.x, 0.0f, w), y = std::clamp(in.y, 0.0f, h);
  return {x, y, std::max(0.0f, w - x - in.width), std::max(0.0f, h - y - in.height)};
}

void Display::setSafeArea(const ScreenRect& area) {
  State& s = state();
  // On 540 x 960 the area {0, 40, 540, 860} is stored as bottom 40 and top 960 - 40 - 860 = 60; at
  // a height of 1920 safeArea then gives 1920 - 40 - 60 = 1820. The screen size must therefore be
  // current before this call.
  s.safeInsets = ScreenRect{area.x, area.y, static_cast<float>(s.width) - area.x - area.width,
                            static_cast<float>(s.height) - area.y - area.height};
}
void Display::clearSafeArea() { state().safeInsets.reset(); }

void Display::setWindow(SDL_Window* window) { state().window = window; }
SDL_Window* Display::window() { return state().window; }

DisplayMetricsBridge& Display::metricsBridge() {
  State& s = state();
  if (!s.bridge) s.bridge = makePlatformDisplayMetrics();
  return *s.bridge;
}

void Display::setMetricsBridge(std::unique_ptr<DisplayMetricsBridge> bridge) {
  // Destroys the previous bridge, so references from metricsBridge() end here. A null bridge makes
  // the next metricsBridge() build the platform's own.
  state().bridge = std::move(bridge);
}

void Display::reset() { state() = State{}; }

void Display::windowClosed(SDL_Window* window) {
  auto* part = findEnginePart<DisplayPart>();
  // Comparing first keeps the late closing of an old window from dropping a newer one.
  if (part && part->state.window == window) part->state.window = nullptr;
}

std::unique_ptr<EnginePart> Display::makeState() { return std::make_unique<DisplayPart>(); }

}  // namespace engine
