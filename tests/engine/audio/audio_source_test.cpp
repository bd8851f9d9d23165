/*
 * Checks the component that plays clips for a game object, both by its own state and by what the
 * shared mixer produces. Without a sound device, playback advances with the world's frames, so the
 * tests step the world to let time pass and pull one sample from the mixer to measure loudness.
 * Constant-level clips make that sample a plain product of clip level, volume and one-shot scale.
 * The later tests tie playback to the object's life: activation, copying, destruction and a world
 * reset.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

AudioClipPtr level(float value, double seconds) {
  // The sample count is seconds times the mixer rate, so 0.5 s at 48 kHz gives 24000 mono samples.
  return std::make_shared<AudioClip>(
      "level", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kFrequency), value), 1);
}

class AudioSourceTest : public testsupport::EngineTest {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) World::instance().frame(1.0f / 60.0f);
  }
  // One sample of what the mixer would send to the speakers now (left channel).
  float heard() {
    // The mix is interleaved stereo, so even one frame needs room for two floats.
    float out[2];
    Audio::mixer().mix(out, 1);
    return out[0];
  }
  AudioSource* source(AudioClipPtr clip = nullptr) {
    auto* s = GameObject::create("speaker")->addComponent<AudioSource>();
    s->setClip(std::move(clip));
    return s;
  }
};

TEST_F(AudioSourceTest, IsPlayingHoldsForTheClipsLengthUnderTheSilentOutput) {
  ASSERT_FALSE(Audio::deviceOpen());
  AudioSource* s = source(level(0.1f, 0.5));
  s->play();
  int playingFrames = 0;
  // Each frame plays 48000 / 60 = 800 samples, so 24000 samples last 30 frames. The cap of 60 ends
  // the loop if the sound never stops.
  for (int i = 0; i < 60 && s->isPlaying(); ++i, ++playingFrames) frames(1);
  EXPECT_EQ(playingFrames, 30);  // 0.5 s at 60 frames per second

  s->setLoop(true);
  s->play();
  // 1.5 s is three times the clip's length, so only looping can keep it playing.
  frames(90);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToWhatIsAlreadyPlaying) {
  AudioSource* s = source(level(0.8f, 1.0));
  s->setVolume(0.5f);
  s->play();
  EXPECT_FLOAT_EQ(heard(), 0.4f);
  s->setVolume(0.25f);
  EXPECT_FLOAT_EQ(heard(), 0.2f);
  s->setMute(true);
  EXPECT_EQ(heard(), 0.0f);
  EXPECT_TRUE(s->isPlaying());  // muted sound still runs
  s->setMute(false);
  EXPECT_FLOAT_EQ(heard(), 0.2f);
  // Volumes above 1 are clamped rather than stored as given.
  s->setVolume(3.0f);
  EXPECT_EQ(s->volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayOneShotLayersOverTheClipWithItsScale) {
  AudioSource* s = source(level(0.2f, 1.0));
  s->setVolume(0.5f);
  s->play();
  s->playOneShot(level(0.4f, 0.1), 0.5f);  // 0.4 x 0.5 x 0.5 = 0.1
  EXPECT_FLOAT_EQ(heard(), 0.1f + 0.1f);
  // Stopping the source must end its one-shots too, not just its clip.
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(heard(), 0.0f);

  // A one-shot alone counts as playing, and ends with its own length.
  s->playOneShot(level(0.4f, 0.1), 1.0f);
  EXPECT_TRUE(s->isPlaying());
  frames(6);
  EXPECT_FALSE(s->isPlaying());

  // A muted source plays one-shots muted.
  s->setMute(true);
  s->playOneShot(level(0.4f, 0.1), 1.0f);
  EXPECT_EQ(heard(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItReassigningItDoesNot) {
  AudioClipPtr music = level(0.1f, 2.0);
  AudioSource* s = source(music);
  s->play();
  s->setClip(music);
  EXPECT_TRUE(s->isPlaying());
  // This clip has the same contents but is another object: identity decides whether playback goes
  // on.
  s->setClip(level(0.1f, 2.0));
  EXPECT_FALSE(s->isPlaying());
  s->setClip(nullptr);
  s->play();  // nothing to play
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
  GameObject* go = GameObject::create("music");
  // The object is switched off before the component is added, so the clip and loop settings are in
  // place when activation triggers play-on-awake.
  go->setActive(false);
  auto* s = go->addComponent<AudioSource>();
  s->setClip(level(0.1f, 2.0));
  s->setLoop(true);
  EXPECT_FALSE(s->isPlaying());
  go->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->setActive(false);
  EXPECT_FALSE(s->isPlaying());

  GameObject* quiet = GameObject::create("quiet");
  quiet->setActive(false);
  auto* q = quiet->addComponent<AudioSource>();
  q->setClip(level(0.1f, 2.0));
  q->setPlayOnAwake(false);
  quiet->setActive(true);
  EXPECT_FALSE(q->isPlaying());

  destroy(go);
  frames(1);
  EXPECT_EQ(Audio::mixer().playingCount(), 0u);
}

TEST_F(AudioSourceTest, InstantiatedCopyHasTheSettingsButNotThePlayback) {
  AudioSource* s = source(level(0.1f, 2.0));
  s->setVolume(0.3f);
  s->setMute(true);
  s->setLoop(true);
  // Play-on-awake is on by default and would start the active copy by itself, hiding whether
  // playback had been copied.
  s->setPlayOnAwake(false);
  s->play();
  GameObject* copy = World::instance().instantiate(*s->gameObject());
  auto* c = copy->getComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clip(), s->clip());
  EXPECT_EQ(c->volume(), 0.3f);
  EXPECT_TRUE(c->mute());
  EXPECT_TRUE(c->loop());
  EXPECT_FALSE(c->isPlaying());
  // Stopping the copy must not reach the original's sound.
  c->stop();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, WorldResetSilencesEverything) {
  source(level(0.1f, 2.0))->play();
  World::instance().reset();
  EXPECT_EQ(Audio::mixer().playingCount(), 0u);
}

}  // namespace
