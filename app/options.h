#pragma once
// The command line of gripdunk.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::string dataDir;
  std::optional<int> level;
  int screenWidth = 540;
  int screenHeight = 960;
  float dpi = 160.0f;
  // The screen's safe area in pixels (x, y, width, height from the bottom-left); none: the screen.
  std::optional<std::array<int, 4>> safeArea;
  std::string script;
  bool autoplay = false;
  int stateEvery = 0;
  std::string screenshot;
  int64_t atFrame = 1;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  std::string contentDir;   // empty: the built-in content directory
  bool frameStats = false;  // window: log frame times and the first frame's time at the end
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: bad command line (exit 2)
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
