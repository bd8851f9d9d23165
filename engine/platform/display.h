#pragma once
// Screen queries for the game's screen code: density, size in pixels, safe area.
// The front-end keeps the size current (setScreenSize on resize) and hands over its window so
// the density can come from SDL; headless runs use the --screen and --dpi settings.
#include <memory>

struct SDL_Window;

namespace engine {

struct EnginePart;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
  bool operator==(const ScreenRect&) const = default;
};

// The platform's report of the display's physical density (the Android display metrics).
// Zero means "not available", which the game's screen code treats as its own fallback case.
class DisplayMetricsBridge {
 public:
  virtual ~DisplayMetricsBridge() = default;
  virtual float displayDensity() = 0;
};

// Desktop: no display metrics service, so the engine's own density answers.
class DesktopDisplayMetrics final : public DisplayMetricsBridge {
 public:
  float displayDensity() override;
};

class Display {
 public:
  static constexpr float kDefaultDpi = 160.0f;
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  // The engine's own density in dots per inch: SDL's report for the window's display when there
  // is a window and SDL knows, else the configured setting. Never 0.
  static float dpi();
  // The --dpi setting; a value that is not a positive finite number is refused with a warning.
  static void setDpi(float dpi);
  static float configuredDpi();

  static int width();
  static int height();
  static void setScreenSize(int width, int height);

  // The whole screen unless set (desktop has no notches). A set area keeps its distances from
  // the screen's edges when the screen size changes (a resized or fullscreen window).
  static ScreenRect safeArea();
  static void setSafeArea(const ScreenRect& area);
  static void clearSafeArea();

  static void setWindow(SDL_Window* window);
  // The window went away: the display forgets it if it still follows it. Harmless when no
  // engine runs (a window outlives the engine of the run).
  static void windowClosed(SDL_Window* window);
  static SDL_Window* window();

  // The bridge the game asks for the physical density; desktop's by default, Android's on Android.
  static DisplayMetricsBridge& metricsBridge();
  static void setMetricsBridge(std::unique_ptr<DisplayMetricsBridge> bridge);

  // Defaults again: 540 x 960, 160 dpi, no window, the platform's bridge (tests).
  static void reset();
  static std::unique_ptr<EnginePart> makeState();  // the engine owns the display's state
};

// The platform's own bridge: Android's display metrics on Android, the desktop one elsewhere.
std::unique_ptr<DisplayMetricsBridge> makePlatformDisplayMetrics();

}  // namespace engine
