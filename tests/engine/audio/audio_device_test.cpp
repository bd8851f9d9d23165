#include "engine/audio/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/sdl_audio_output.h"
#include "tests/engine/platform/scratch.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class AudioDeviceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* d = std::getenv("SDL_AUDIODRIVER");
    m_HadDriver = d != nullptr;
    m_SavedDriver = d ? d : "";
  }
  void TearDown() override {
    if (m_HadDriver)
      setenv("SDL_AUDIODRIVER", m_SavedDriver.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    EngineTest::TearDown();
  }
  bool m_HadDriver = false;
  std::string m_SavedDriver;
};

AudioClipPtr level(float value, double seconds) {
  return std::make_shared<AudioClip>(
      "l", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kFrequency), value), 1);
}

TEST_F(AudioDeviceTest, NoDeviceMeansSilentPlayAndExactlyOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
  scratch::LogCapture log;
  EXPECT_FALSE(Audio::openDevice());
  EXPECT_FALSE(Audio::openDevice());  // the front-end may try again: still one line
  EXPECT_FALSE(Audio::deviceOpen());
  ASSERT_EQ(log.at(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(log.lines.size(), 1u);

  // Playback goes on, on the game clock.
  VoiceId v = Audio::mixer().play(level(0.5f, 0.1), {});
  for (int i = 0; i < 5; ++i) Audio::update(1.0 / 60);
  EXPECT_TRUE(Audio::mixer().isPlaying(v));
  Audio::update(1.0 / 60);
  EXPECT_FALSE(Audio::mixer().isPlaying(v));
}

TEST_F(AudioDeviceTest, DummyDriverPullsTheMixThroughTheCallback) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  std::string error;
  auto device = SdlAudioOutput::open(mixer, error);
  ASSERT_TRUE(device) << error;
  EXPECT_STREQ(device->driverName(), "dummy");
  VoiceId v = mixer.play(level(0.5f, 30.0), {});
  // The dummy driver calls back at the pace of real playback; wait for a few buffers after the
  // voice started (on a loaded machine the device may have called back before it), bounded.
  const size_t started = device->callbacks();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device->callbacks() < started + 3 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(device->callbacks(), started + 3);
  EXPECT_GE(mixer.position(v), 2u * 1024u);
  // The game's clock does not move a device's playback: the callback keeps time.
  const size_t before = mixer.position(v);
  device->update(10.0);
  EXPECT_LT(mixer.position(v), before + 48000u);
  device.reset();
}

TEST_F(AudioDeviceTest, OpenedDeviceReplacesTheSilentOutputUntilShutdown) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  scratch::LogCapture log;
  ASSERT_TRUE(Audio::openDevice());
  EXPECT_TRUE(Audio::deviceOpen());
  EXPECT_TRUE(Audio::openDevice());  // already open
  EXPECT_TRUE(log.at(LogLevel::Warning).empty());
  Audio::useSilentOutput();
  EXPECT_FALSE(Audio::deviceOpen());
}

// The window lost the player: the device stops pulling the mix, also one opened during the pause.
TEST_F(AudioDeviceTest, PausedGameKeepsTheDevicePausedUntilResumed) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio::openDevice());
  auto device = [] { return dynamic_cast<SdlAudioOutput*>(&Audio::output()); };
  ASSERT_NE(device(), nullptr);
  EXPECT_FALSE(device()->paused());
  Audio::setPaused(true);
  EXPECT_TRUE(Audio::paused());
  EXPECT_TRUE(device()->paused());

  Audio::useSilentOutput();
  ASSERT_TRUE(Audio::openDevice());
  EXPECT_TRUE(device()->paused());
  Audio::setPaused(false);
  EXPECT_FALSE(device()->paused());
  Audio::useSilentOutput();
}

}  // namespace
