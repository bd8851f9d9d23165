// The game binary adapts its canvas to the --screen it is given and fits the HUD's panel into the
// --safe-area, as its state lines report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/game_process.h"

namespace {

using Json = nlohmann::json;

// The first state line of a short headless run with the given options, or null.
Json firstState(const std::string& options) {
  testsupport::ScratchDir dir{"screen"};
  Json found = nullptr;
  testsupport::forEachGameLine(
      "--headless --frames 10 --state-every 10 --log-level error --data-dir " + dir.string() + " " +
          options,
      [&](const std::string& line) {
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("ui") && found.is_null()) found = j;
      });
  return found;
}

TEST(ScreenOptions, TheCanvasWeightingFollowsTheScreenAndThePanelTheSafeArea) {
  struct Case {
    const char* options;
    double match;
    std::vector<double> safe;
  };
  const Case cases[] = {
      {"--screen 1536x2048 --safe-area 0,64,1536,1920", 1.0, {0, 0.031, 1, 0.969}},
      {"--screen 768x1280", 0.5, {0, 0, 1, 1}},
      {"--screen 1080x1920 --safe-area 54,0,972,1824", 0.5, {0.05, 0, 0.95, 0.95}},
      {"--screen 720x1440", 0.5, {0, 0, 1, 1}},
      {"--screen 1920x1080", 1.0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Json s = firstState(c.options);
    ASSERT_FALSE(s.is_null());
    EXPECT_DOUBLE_EQ(s["ui"]["match"].get<double>(), c.match);
    ASSERT_EQ(s["ui"]["safe"].size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(s["ui"]["safe"][i].get<double>(), c.safe[i], 1e-3);
    EXPECT_EQ(s["settings"],
              Json::parse(R"({"open": false, "music": true, "sound": true, "vibration": true})"));
  }
}

}  // namespace
