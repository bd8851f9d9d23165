/*
 * Drives the analytics singleton through simulated world frames and checks when listeners hear
 * that it is ready and what each level notification leaves in analytics.jsonl. The tests advance
 * time with frames() and read the log back with lines(). Expected frame numbers therefore depend
 * on how many frames have run: 0 before the first one, 1 during it.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "tests/engine/platform/scratch.h"

using engine::Analytics;
using engine::GameObject;
using engine::World;

namespace {

// Calls initialize() from inside a frame's update, which a plain call between two frames cannot
// do.
class InitializeAt : public engine::Component {
  ENGINE_COMPONENT(InitializeAt, engine::Component)
 public:
  int64_t frame = 0;

 protected:
  void update() override {
    if (engine::Time::frameCount() == frame) Analytics::instance().initialize();
  }
};
ENGINE_TYPE(InitializeAt, "Test.InitializeAt") {}

class AnalyticsTest : public scratch::DataDirTest {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) World::instance().frame(1.0f / 60.0f);
  }
  // Parsing throws on a blank or torn line, so a damaged log fails the test instead of being
  // skipped.
  std::vector<nlohmann::json> lines() const {
    std::vector<nlohmann::json> out;
    std::istringstream in(scratch::slurp(m_Dir / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  static Analytics& sdk() { return Analytics::instance(); }
};

TEST_F(AnalyticsTest, ReadySignalComesOnTheFrameAfterInitialisation) {
  std::vector<int64_t> calledAt;
  sdk().addReadyListener([&] { calledAt.push_back(engine::Time::frameCount()); });
  frames(2);
  EXPECT_TRUE(calledAt.empty()) << "ready before initialisation";

  // Initialised during frame 3's update: the same frame's later phases must not signal.
  GameObject::create("boot")->addComponent<InitializeAt>()->frame = 3;
  frames(1);
  EXPECT_TRUE(sdk().isInitialized());
  EXPECT_FALSE(sdk().isReady());
  EXPECT_TRUE(calledAt.empty());
  frames(3);
  EXPECT_TRUE(sdk().isReady());
  // Frames 1 and 2 are silent, frame 3 initialises, frame 4 signals, and frames 5 and 6 add
  // nothing.
  EXPECT_EQ(calledAt, std::vector<int64_t>{4});

  // A listener added once ready hears it on the next frame, once.
  sdk().addReadyListener([&] { calledAt.push_back(100 + engine::Time::frameCount()); });
  // Six frames have run, so the new listener fires in frame 7 and records 100 + 7. The frame after
  // that adds nothing, and the first listener is not called again.
  frames(2);
  EXPECT_EQ(calledAt, (std::vector<int64_t>{4, 107}));
}

TEST_F(AnalyticsTest, InitialisedBeforeTheFirstFrameIsReadyInTheFirstFrame) {
  int calls = 0;
  sdk().addReadyListener([&] { ++calls; });
  sdk().initialize();
  sdk().initialize();  // ignored
  EXPECT_FALSE(sdk().isReady());
  frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnalyticsTest, EachLevelNotificationIsOneJsonLine) {
  std::vector<std::pair<std::string, int64_t>> seen;
  sdk().addNotificationListener([&](Analytics::Notification n, int64_t level) {
    seen.emplace_back(Analytics::name(n), level);
  });
  const int64_t big = 5'000'000'000;  // beyond 32 bits
  sdk().levelStarted(3);
  // Without this frame between the calls, both records would carry frame 0.
  frames(1);
  sdk().levelCompleted(3);
  sdk().levelFailed(big);

  const auto got = lines();
  ASSERT_EQ(got.size(), 3u);
  const char* events[] = {"levelStarted", "levelCompleted", "levelFailed"};
  const int64_t levels[] = {3, 3, big};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i]["event"], events[i]);
    EXPECT_EQ(got[i]["level"].get<int64_t>(), levels[i]);
    // The 9s stand for digits, so the shape of the time is checked and not its value.
    EXPECT_TRUE(
        scratch::matchesDigits(got[i]["time"].get<std::string>(), "9999-99-99T99:99:99.999Z"))
        << got[i].dump();
  }
  EXPECT_EQ(got[0]["frame"], 0);
  EXPECT_EQ(got[1]["frame"], 1);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int64_t>>{
                      {"levelStarted", 3}, {"levelCompleted", 3}, {"levelFailed", big}}));

  // The log is appended to, never truncated, across runs of the SDK.
  World::instance().reset();
  Analytics::instance().levelStarted(4);
  // Three lines from before the reset plus one new line; a log truncated on restart would hold
  // only 1.
  EXPECT_EQ(lines().size(), 4u);
}

TEST_F(AnalyticsTest, WriteFailureIsLoggedAndPlayGoesOn) {
  std::filesystem::create_directories(m_Dir / "analytics.jsonl");  // cannot be opened for appending
  int seen = 0;
  sdk().addNotificationListener([&](Analytics::Notification, int64_t) { ++seen; });
  scratch::LogCapture log;
  sdk().levelStarted(1);
  // The listener is still told, although the line could not be written.
  EXPECT_EQ(seen, 1);
  ASSERT_EQ(log.at(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.at(engine::LogLevel::Error)[0].text.find("levelStarted"), std::string::npos);
}

}  // namespace
