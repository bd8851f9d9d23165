#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/clip_synth.h"
#include "tests/engine/platform/scratch.h"

using engine::AudioClip;
using engine::ClipSynth;

namespace {

// A RIFF WAV file of `frames` frames, each channel holding a constant level.
std::string wavBytes(uint16_t formatTag, uint16_t bits, uint16_t channels, uint32_t rate, uint32_t frames,
                     const std::vector<double>& levels) {
  std::string data;
  for (uint32_t f = 0; f < frames; ++f) {
    for (uint16_t c = 0; c < channels; ++c) {
      const double v = levels[c];
      if (formatTag == 3) {
        float x = static_cast<float>(v);
        data.append(reinterpret_cast<const char*>(&x), 4);
      } else if (bits == 8) {
        data.push_back(static_cast<char>(static_cast<uint8_t>(std::lround(128 + v * 127))));
      } else {
        int16_t x = static_cast<int16_t>(std::lround(v * 32767));
        data.append(reinterpret_cast<const char*>(&x), 2);
      }
    }
  }
  auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
  auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  std::string out = "RIFF";
  u32(out, static_cast<uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  u32(out, 16);
  u16(out, formatTag);
  u16(out, channels);
  u32(out, rate);
  u32(out, rate * channels * bits / 8);
  u16(out, static_cast<uint16_t>(channels * bits / 8));
  u16(out, bits);
  out += "data";
  u32(out, static_cast<uint32_t>(data.size()));
  return out + data;
}

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = scratch::makeTempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(AudioClipTest, WavFilesAreConvertedToTheMixerFormat) {
  struct Case {
    const char* what;
    uint16_t tag, bits, channels;
    uint32_t rate, frames;
    std::vector<double> levels;
    int wantChannels;
  };
  const Case cases[] = {
      {"int16 mono 48k", 1, 16, 1, 48000, 4800, {0.5}, 1},
      {"uint8 stereo 48k", 1, 8, 2, 48000, 4800, {0.5, -0.5}, 2},
      {"int16 stereo 24k", 1, 16, 2, 24000, 2400, {0.25, -0.75}, 2},
      {"float mono 44.1k", 3, 32, 1, 44100, 4410, {-0.3}, 1},
      {"int16 5.1 at 48k", 1, 16, 6, 48000, 4800, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir / "clip.wav";
    scratch::spit(file, wavBytes(c.tag, c.bits, c.channels, c.rate, c.frames, c.levels));
    std::string error;
    auto clip = AudioClip::loadWav(file, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "clip");
    EXPECT_EQ(clip->channels(), c.wantChannels);
    EXPECT_EQ(clip->frequency(), 48000);
    // Every file above is 0.1 s long.
    EXPECT_NEAR(clip->length(), 0.1, 0.002);
    // Away from the edges of the resampler the level holds.
    const size_t mid = clip->frames() / 2;
    if (c.channels <= 2) {
      for (int ch = 0; ch < c.wantChannels; ++ch)
        EXPECT_NEAR(clip->samples()[mid * c.wantChannels + ch], c.levels[ch], 0.01) << "channel " << ch;
    } else {
      EXPECT_GT(clip->samples()[mid * 2], 0.05f);  // the fold-down keeps the sound
    }
  }
}

TEST_F(AudioClipTest, BadWavFilesReturnAnErrorNamingTheFile) {
  scratch::spit(dir / "garbage.wav", "definitely not a RIFF file, just text");
  std::string truncated = wavBytes(1, 16, 1, 48000, 100, {0.5}).substr(0, 30);
  scratch::spit(dir / "truncated.wav", truncated);
  for (const char* name : {"missing.wav", "garbage.wav", "truncated.wav"}) {
    std::string error;
    EXPECT_EQ(AudioClip::loadWav(dir / name, &error), nullptr) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  scratch::LogCapture log;  // without an error slot the reason goes to the log
  EXPECT_EQ(AudioClip::loadWav(dir / "missing.wav"), nullptr);
  EXPECT_EQ(log.at(engine::LogLevel::Error).size(), 1u);
}

TEST_F(AudioClipTest, SavedWavLoadsBackToTheSameSound) {
  auto tone = ClipSynth::tone("beep", {.seconds = 0.05f, .startHz = 880, .endHz = 440, .amplitude = 0.8f});
  ASSERT_TRUE(tone->saveWav(dir / "beep.wav"));
  auto back = AudioClip::loadWav(dir / "beep.wav");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->frames(), tone->frames());
  for (size_t i = 0; i < tone->frames(); ++i) ASSERT_NEAR(back->samples()[i], tone->samples()[i], 0.5 / 32768 + 1e-7) << i;
}

TEST_F(AudioClipTest, BuffersAtOtherRatesAreResampled) {
  std::vector<int16_t> pcm(22050, 16384);  // 1 s at 22.05 kHz, level 0.5
  auto clip = AudioClip::fromInt16("dc", pcm, 1, 22050);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 1.0, 0.002);
  EXPECT_NEAR(clip->samples()[clip->frames() / 2], 0.5, 0.01);
  std::string error;
  EXPECT_EQ(AudioClip::fromFloat("bad", std::vector<float>(10), 1, 0, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(ClipSynth, ToneHasItsLengthPitchAndAClickFreeEnvelope) {
  auto clip = ClipSynth::tone("a", {.seconds = 0.5f, .startHz = 440, .endHz = 440, .amplitude = 0.6f, .release = 0.05f});
  ASSERT_EQ(clip->frames(), 24000u);
  EXPECT_EQ(clip->channels(), 1);
  const auto& s = clip->samples();
  EXPECT_NEAR(s.front(), 0.0f, 1e-6);
  EXPECT_LT(std::abs(s.back()), 0.01f);
  float peak = 0;
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(s[i]));
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  EXPECT_LE(peak, 0.6f + 1e-6);
  EXPECT_GT(peak, 0.59f);
  EXPECT_NEAR(crossings, 440, 3);  // two crossings per cycle, 220 cycles
}

TEST(ClipSynth, NoiseIsRepeatablePerSeedAndDecays) {
  auto a = ClipSynth::noise("n", {.seconds = 0.3f, .seed = 7});
  auto b = ClipSynth::noise("n", {.seconds = 0.3f, .seed = 7});
  auto c = ClipSynth::noise("n", {.seconds = 0.3f, .seed = 8});
  EXPECT_EQ(a->samples(), b->samples());
  EXPECT_NE(a->samples(), c->samples());
  auto energy = [&](size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += a->samples()[i] * a->samples()[i];
    return e;
  };
  const size_t n = a->frames();
  EXPECT_GT(energy(0, n / 4), 4 * energy(3 * n / 4, n));
}

}  // namespace
