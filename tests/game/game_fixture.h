#pragma once
// Shared fixture of the game's suites: a fresh engine, a scratch data directory and content
// directory, captured log lines, and helpers to load small scenes and run frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "game/boot.h"
#include "game/core/event_tap.h"
#include "game/core/platform.h"
#include "game/game_registration.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"

using namespace game;

namespace gametest {

struct LogLine {
  engine::LogLevel level;
  std::string text;
};

using testsupport::slurp;
using testsupport::spit;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineSettings settings;
    settings.seed = 1;
    settings.registerTypes = &game::registerTypes;
    m_Engine = std::make_unique<testsupport::ScopedEngine>(settings);
    m_Root = m_Engine->root();
    m_DataDir = m_Root / "data";
    m_ContentDir = m_Root / "content";
    std::filesystem::create_directories(m_ContentDir);
    m_PreviousSink = engine::Log::setSink([this](engine::LogLevel l, std::string_view m) {
      m_Logs.push_back({l, std::string(m)});
    });
    EventTap::setObserver([this](const std::string& name, const nlohmann::json& arg) {
      if (m_IgnoredEvents.count(name)) return;
      m_Events.push_back(arg.is_null()
                             ? name
                             : name + "(" +
                                   (arg.is_string() ? arg.get<std::string>() : arg.dump()) + ")");
    });
  }

  void TearDown() override {
    EventTap::setObserver(nullptr);
    m_Engine.reset();  // the scratch folders go with it
    engine::Log::setSink(std::move(m_PreviousSink));
  }

  // A fresh engine for the next case of a test: the scene, the content caches, input and the
  // display settings start over; the scratch folders and what was saved in them stay.
  void restartEngine() { m_Engine->restart(); }

  // Writes a content file of the scratch content directory.
  void content(const std::string& rel, const std::string& text) { spit(m_ContentDir / rel, text); }

  // Loads a scene file of the scratch content directory; fails the test on bad content.
  void loadScene(const std::string& sceneText) {
    content("scene.json", sceneText);
    engine::Content::setRoot(m_ContentDir.string());
    std::string error;
    ASSERT_TRUE(engine::Content::loadScene("scene.json", &error)) << error;
  }

  // The game's own boot scene and levels, booted as the executable does.
  void loadGameScene() {
    game::BootOptions options;
    options.contentDir = GRIPDUNK_CONTENT_DIR;
    ASSERT_TRUE(game::boot(options));
  }

  // The SDK's level notifications so far, as "levelStarted 3" and so on.
  std::vector<std::string> sdkLog() const {
    std::vector<std::string> out;
    std::istringstream in(slurp(m_DataDir / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      out.push_back(j["event"].get<std::string>() + " " +
                    std::to_string(j["level"].get<int64_t>()));
    }
    return out;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::instance().frame(1.0f / 60.0f);
  }
  // Whole frames covering `s` seconds of real time.
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0 - 1e-6))); }

  std::vector<std::string> logTexts(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : m_Logs)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  bool logged(engine::LogLevel level, const std::string& text) const {
    for (const auto& l : m_Logs)
      if (l.level == level && l.text == text) return true;
    return false;
  }
  std::vector<std::string> takeEvents() { return std::exchange(m_Events, {}); }

  std::filesystem::path m_Root, m_DataDir, m_ContentDir;
  std::vector<LogLine> m_Logs;
  std::vector<std::string> m_Events;
  std::set<std::string> m_IgnoredEvents;  // class-wide events a suite does not follow

 private:
  std::unique_ptr<testsupport::ScopedEngine>
      m_Engine;  // the whole engine, made and dropped per test
  engine::LogSink m_PreviousSink;
};

}  // namespace gametest
