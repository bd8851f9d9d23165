#pragma once
// The engine a test runs in: one engine::Engine made for the test and dropped after it, on a
// scratch data directory (never the user's), so no state leaks from one test into the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/world.h"
#include "engine/runtime/engine.h"

namespace testsupport {

inline std::filesystem::path makeScratchDir(const char* prefix = "gripdunk-test") {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
  return tmpl;
}

// An engine and its scratch directory, for as long as this lives. Settings left empty get the
// scratch data directory and the build tree's content.
class ScopedEngine {
 public:
  explicit ScopedEngine(engine::EngineSettings settings = {})
      : m_Root(makeScratchDir()), m_Settings(std::move(settings)) {
    if (m_Settings.dataDir.empty()) m_Settings.dataDir = (m_Root / "data").string();
    m_Engine = std::make_unique<engine::Engine>(m_Settings);
  }
  ~ScopedEngine() {
    m_Engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_Root, ec);
  }
  ScopedEngine(const ScopedEngine&) = delete;
  ScopedEngine& operator=(const ScopedEngine&) = delete;

  engine::Engine& get() { return *m_Engine; }
  // Drops the engine and makes a new one with the same settings; the scratch folder (and what
  // was saved in it) stays. For tests that run several cases, each on a fresh engine.
  void restart() {
    m_Engine.reset();
    m_Engine = std::make_unique<engine::Engine>(m_Settings);
  }
  // A scratch folder that goes with the engine.
  const std::filesystem::path& root() const { return m_Root; }

 private:
  std::filesystem::path m_Root;
  engine::EngineSettings m_Settings;
  std::unique_ptr<engine::Engine> m_Engine;
};

// A test with its own engine. Suites that need other settings override settings().
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { m_Engine = std::make_unique<ScopedEngine>(settings()); }
  void TearDown() override { m_Engine.reset(); }
  virtual engine::EngineSettings settings() { return {}; }

  static void frame(float dt = 1.0f / 60.0f) { engine::World::instance().frame(dt); }
  static void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  const std::filesystem::path& scratch() const { return m_Engine->root(); }
  // A new engine with the same settings, for the next case of a test.
  void restartEngine() { m_Engine->restart(); }

 private:
  std::unique_ptr<ScopedEngine> m_Engine;
};

}  // namespace testsupport
