#pragma once
// The engine a benchmark runs in: made at its start and dropped at its end, on a scratch data
// directory (never the user's).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/runtime/engine.h"
#include "game/game_registration.h"

namespace benchsupport {

class BenchEngine {
 public:
  explicit BenchEngine(engine::Window* window = nullptr) {
    char dir[] = "/tmp/gripdunk-bench-XXXXXX";
    if (mkdtemp(dir)) m_Dir = dir;
    engine::EngineSettings settings;
    settings.window = window;
    settings.registerTypes = &game::registerTypes;
    settings.dataDir = m_Dir.empty() ? std::string() : m_Dir + "/data";
    m_Engine = std::make_unique<engine::Engine>(settings);
  }
  ~BenchEngine() {
    m_Engine.reset();
    std::error_code ec;
    if (!m_Dir.empty()) std::filesystem::remove_all(m_Dir, ec);
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

 private:
  std::string m_Dir;
  std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace benchsupport
