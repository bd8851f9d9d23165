/*
 * Checks the mixer sample by sample, without a device or a world. Each test plays small synthetic
 * clips, pulls a chosen number of stereo frames and compares the interleaved result, where frame f
 * has its left value at 2f and its right at 2f + 1. Pulling frames is what moves voices forward,
 * so the order of mix calls and setting changes decides which samples are heard. The last test
 * drives the mixer through SilentOutput, which pulls by elapsed time instead.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/silent_output.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::Mixer;
using engine::VoiceSettings;

namespace {

// The right level is used only for two channels; a mono clip is heard equally on both sides.
AudioClipPtr constant(float level, size_t frames, int channels = 1, float right = 0) {
  std::vector<float> s;
  for (size_t i = 0; i < frames; ++i) {
    s.push_back(level);
    if (channels == 2) s.push_back(right);
  }
  return std::make_shared<AudioClip>("c", std::move(s), channels);
}

// Sample i is (i + 1) / 100, so an output value tells the position it came from, and even the
// first sample differs from silence.
AudioClipPtr ramp(size_t frames) {
  std::vector<float> s(frames);
  for (size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i + 1) / 100.0f;
  return std::make_shared<AudioClip>("ramp", std::move(s), 1);
}

// The filler of 99 lies far outside full scale, so a sample the mixer failed to write shows up in
// the comparison.
std::vector<float> mix(Mixer& m, size_t frames) {
  std::vector<float> out(frames * Mixer::kChannels, 99.0f);  // mix() must overwrite
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, VoicesAreSummedWithVolumeScaleAndMaster) {
  Mixer m;
  m.play(constant(0.25f, 100), {});
  m.play(constant(0.5f, 100), {.volume = 0.5f});
  m.play(constant(0.4f, 100, 2, -0.2f), {.volume = 0.5f, .scale = 0.5f});  // stereo: L 0.1, R -0.05
  auto out = mix(m, 4);
  for (size_t f = 0; f < 4; ++f) {
    EXPECT_FLOAT_EQ(out[2 * f], 0.25f + 0.25f + 0.1f);
    EXPECT_FLOAT_EQ(out[2 * f + 1], 0.25f + 0.25f - 0.05f);
  }
  m.setMasterVolume(0.5f);
  out = mix(m, 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
}

TEST(Mixer, OutputIsClippedToFullScale) {
  Mixer m;
  m.play(constant(0.8f, 10), {});
  m.play(constant(0.8f, 10), {});
  m.play(constant(-0.9f, 10, 2, -0.9f), {.scale = 3.0f});
  auto out = mix(m, 1);
  // Clipping applies to the sum and not to each voice: limiting -2.7 to -1 beforehand would give
  // 1.6 - 1 = 0.6 here.
  EXPECT_FLOAT_EQ(out[0], -1.0f);  // 1.6 - 2.7 = -1.1
  Mixer n;
  n.play(constant(0.8f, 10), {});
  n.play(constant(0.8f, 10), {});
  EXPECT_FLOAT_EQ(mix(n, 1)[0], 1.0f);
}

TEST(Mixer, MutedVoiceIsSilentButKeepsItsPlace) {
  Mixer m;
  auto v = m.play(ramp(10), {.mute = true});
  auto out = mix(m, 3);
  for (float x : out) EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(m.isPlaying(v));
  EXPECT_EQ(m.position(v), 3u);
  m.setMute(v, false);
  m.setVolume(v, 0.5f);
  out = mix(m, 1);
  EXPECT_FLOAT_EQ(out[0], 0.04f * 0.5f);  // the fourth sample, at half volume
}

TEST(Mixer, PlayOnceEndsMidBufferLoopWraps) {
  Mixer m;
  auto once = m.play(ramp(3), {});
  // The clip fills frames 0 to 2 of the five; index 4 is the left side of its last frame, and 6
  // and 8 must be silence.
  auto out = mix(m, 5);
  EXPECT_FLOAT_EQ(out[4], 0.03f);
  EXPECT_EQ(out[6], 0.0f);
  EXPECT_EQ(out[8], 0.0f);
  EXPECT_FALSE(m.isPlaying(once));

  auto looped = m.play(ramp(3), {.loop = true});
  out = mix(m, 7);
  const float expect[] = {0.01f, 0.02f, 0.03f, 0.01f, 0.02f, 0.03f, 0.01f};
  for (size_t f = 0; f < 7; ++f) EXPECT_FLOAT_EQ(out[2 * f], expect[f]) << f;
  EXPECT_TRUE(m.isPlaying(looped));
  // Seven frames of a three-frame loop leave the voice at its second sample. With looping off, the
  // two samples left are used up by the next mix and the voice ends.
  m.setLoop(looped, false);
  mix(m, 2);
  EXPECT_FALSE(m.isPlaying(looped));
}

TEST(Mixer, StoppedAndFinishedVoicesReleaseTheirClipsOnCollect) {
  Mixer m;
  AudioClipPtr clip = constant(0.5f, 10);
  auto a = m.play(clip, {.loop = true});
  m.play(clip, {});
  EXPECT_EQ(m.playingCount(), 2u);
  m.stop(a);
  // Twenty frames outlast the ten-frame clip, so by now one voice was stopped and the other ran
  // out.
  mix(m, 20);
  EXPECT_EQ(m.playingCount(), 0u);
  for (float x : mix(m, 2)) EXPECT_EQ(x, 0.0f);
  EXPECT_GT(clip.use_count(), 1);  // still held: the audio thread never frees
  m.collect();
  EXPECT_EQ(clip.use_count(), 1);
  // A null clip and an empty one both yield voice id 0, which never counts as playing.
  EXPECT_EQ(m.play(nullptr, {}), 0u);
  EXPECT_EQ(m.play(constant(0, 0), {}), 0u);
  EXPECT_FALSE(m.isPlaying(0));
}

TEST(SilentOutput, PlaybackLastsTheClipsLengthOnTheGameClock) {
  struct Case {
    double clipSeconds;
    double dt;
  };
  for (Case c : {Case{1.0, 1.0 / 60}, Case{0.5, 1.0 / 30}, Case{0.25, 0.007}, Case{0.3, 0.1}}) {
    SCOPED_TRACE(::testing::Message() << c.clipSeconds << " s at dt " << c.dt);
    Mixer m;
    engine::SilentOutput out(m);
    auto v = m.play(constant(0.1f, static_cast<size_t>(c.clipSeconds * AudioClip::kFrequency)), {});
    // The voice must end in the update that reaches the clip's length: 0.25 s at 0.007 s is 35.7
    // updates, so it plays after 35 and is over after 36. The small subtraction keeps a quotient a
    // hair above a whole number from being rounded up to one update too many.
    const int framesToEnd = static_cast<int>(std::ceil(c.clipSeconds / c.dt - 1e-9));
    for (int i = 1; i < framesToEnd; ++i) {
      out.update(c.dt);
      ASSERT_TRUE(m.isPlaying(v)) << "stopped early after " << i << " updates";
    }
    out.update(c.dt);
    EXPECT_FALSE(m.isPlaying(v));
  }
}

}  // namespace
