/*
 * Checks the display's density, screen size and safe area, and the bridge through which density is
 * reported. Density is a setting, 160 at first, unless an attached window reports its own. The
 * safe area is the whole screen until a rectangle is set, and from then on its insets survive a
 * resize.
 */
#include "engine/platform/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/platform/scratch.h"
#include "tests/support/engine_fixture.h"

using engine::Display;
using engine::ScreenRect;

using DisplayTest = testsupport::EngineTest;

TEST_F(DisplayTest, DensitySettingIsNeverZero) {
  EXPECT_EQ(Display::dpi(), 160.0f);
  scratch::LogCapture log;
  // NaN compares false with everything, so a plain "not above zero" test and a "zero or below"
  // test treat it differently. Each of the four values must leave 160 in place and log one
  // warning.
  for (float bad : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    Display::setDpi(bad);
    EXPECT_EQ(Display::dpi(), 160.0f) << bad;
  }
  EXPECT_EQ(log.at(engine::LogLevel::Warning).size(), 4u);
  Display::setDpi(480.0f);
  EXPECT_EQ(Display::dpi(), 480.0f);
}

TEST_F(DisplayTest, SafeAreaIsTheWholeScreenUnlessSet) {
  EXPECT_EQ(Display::width(), 540);
  EXPECT_EQ(Display::height(), 960);
  Display::setScreenSize(1080, 1920);
  EXPECT_EQ(Display::safeArea(), (ScreenRect{0, 0, 1080, 1920}));
  Display::setScreenSize(0, 100);  // refused
  EXPECT_EQ(Display::width(), 1080);
  Display::setSafeArea({0, 90, 1080, 1740});
  EXPECT_EQ(Display::safeArea(), (ScreenRect{0, 90, 1080, 1740}));
  Display::clearSafeArea();
  EXPECT_EQ(Display::safeArea(), (ScreenRect{0, 0, 1080, 1920}));
}

// A resized or fullscreen window: the notches keep their size, the area between follows the screen.
TEST_F(DisplayTest, SafeAreaKeepsItsInsetsWhenTheScreenIsResized) {
  Display::setScreenSize(540, 960);
  Display::setSafeArea({10, 40, 520, 880});  // insets: left 10, bottom 40, right 10, top 40
  struct Case {
    int w, h;
    ScreenRect expected;
  };
  // At 1080x1920 the width is 1080 - 10 - 10 = 1060 and the height 1920 - 40 - 40 = 1840. At 15x60
  // the width would be 15 - 20 = -5 and becomes 0. At 5x20 even the origin is limited to the
  // screen.
  const Case cases[] = {
      {540, 960, {10, 40, 520, 880}},
      {1080, 1920, {10, 40, 1060, 1840}},
      {960, 540, {10, 40, 940, 460}},
      {15, 60, {10, 40, 0, 0}},  // smaller than the insets: empty, never negative
      {5, 20, {5, 20, 0, 0}},
  };
  // The safe area is not set again between sizes, so the insets have to outlast every earlier
  // resize.
  for (const Case& c : cases) {
    Display::setScreenSize(c.w, c.h);
    EXPECT_EQ(Display::safeArea(), c.expected) << c.w << "x" << c.h;
  }
}

TEST_F(DisplayTest, MetricsBridgeAnswersWithTheEngineDensityOnDesktop) {
  Display::setDpi(480.0f);
  EXPECT_EQ(Display::metricsBridge().displayDensity(), 480.0f);

  // An Android build plugs its own bridge in; a report of 0 reaches the game unchanged.
  struct NoMetrics final : engine::DisplayMetricsBridge {
    float displayDensity() override { return 0.0f; }
  };
  Display::setMetricsBridge(std::make_unique<NoMetrics>());
  EXPECT_EQ(Display::metricsBridge().displayDensity(), 0.0f);
  // The bridge's answer does not feed back into dpi().
  EXPECT_EQ(Display::dpi(), 480.0f);
}

TEST_F(DisplayTest, WindowWithoutDensityReportFallsBackToTheSetting) {
  // The offscreen driver, like Xvfb, reports no density.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("dpi", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Display::setWindow(window);
  Display::setDpi(200.0f);
  float reported = 0;
  // Asks SDL directly, so the test holds whether or not the driver knows a density. A report of 0
  // counts as none.
  const bool sdlKnows =
      SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &reported, nullptr, nullptr) == 0 &&
      reported > 0;
  EXPECT_EQ(Display::dpi(), sdlKnows ? reported : 200.0f);
  EXPECT_GT(Display::dpi(), 0.0f);
  // Detached before it is destroyed, so Display does not keep a dangling window pointer.
  Display::setWindow(nullptr);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
