#pragma once
// The engine a benchmark runs in: made at its start and dropped at its end, on a scratch data
// directory (never the user's).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/runtime/engine.h"

namespace benchsupport {

class BenchEngine {
 public:
  explicit BenchEngine(engine::Window* window = nullptr) {
    char dir[] = "/tmp/gripdunk-bench-XXXXXX";
    if (mkdtemp(dir)) dir_ = dir;
    engine::EngineSettings settings;
    settings.window = window;
    settings.dataDir = dir_.empty() ? std::string() : dir_ + "/data";
    engine_ = std::make_unique<engine::Engine>(settings);
  }
  ~BenchEngine() {
    engine_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

 private:
  std::string dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace benchsupport
