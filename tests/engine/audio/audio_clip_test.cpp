/*
 * Checks how audio clips come into being from WAV files and from raw sample buffers, and that a
 * saved clip reads back as the same sound. The inputs are built byte by byte in memory, so a test
 * can cut, reorder or overwrite parts of a valid file before writing it to a scratch folder and
 * loading it. Whatever the source format, the loaded result is 48 kHz float samples in one or two
 * interleaved channels. Failed loads give a null clip, with the reason in the caller's string or,
 * without one, in the log.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/engine/platform/scratch.h"

using engine::AudioClip;

namespace {

// A RIFF WAV file of `frames` frames, each channel holding a constant level.
std::string wavBytes(uint16_t formatTag, uint16_t bits, uint16_t channels, uint32_t rate,
                     uint32_t frames, const std::vector<double>& levels) {
  // The samples come first because both size fields in the header depend on their byte count.
  // Channels are interleaved, so `levels` needs at least `channels` entries.
  std::string data;
  for (uint32_t f = 0; f < frames; ++f) {
    for (uint16_t c = 0; c < channels; ++c) {
      const double v = levels[c];
      // Format tag 3 is IEEE float and always writes 4 bytes a sample, so callers must pass 32 as
      // `bits` to keep the header true.
      if (formatTag == 3) {
        float x = static_cast<float>(v);
        data.append(reinterpret_cast<const char*>(&x), 4);
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: level 0.5 becomes 192 and -0.5
        // becomes 65.
        data.push_back(static_cast<char>(static_cast<uint8_t>(std::lround(128 + v * 127))));
      } else {
        int16_t x = static_cast<int16_t>(std::lround(v * 32767));
        data.append(reinterpret_cast<const char*>(&x), 2);
      }
    }
  }
  // Both helpers copy the host's byte order, while RIFF fields are little-endian, so the files are
  // valid only when built on a little-endian machine.
  auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
  auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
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

// Gives each test its own folder, removed with everything in it afterwards, so tests can reuse
// names such as clip.wav.
class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override { m_Dir = scratch::makeTempDir(); }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }
  std::filesystem::path m_Dir;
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
    const auto file = m_Dir / "clip.wav";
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
    // Samples are interleaved, so frame `mid` starts at `mid` times the channel count. With six
    // input channels no single input level can be expected on an output channel, so that case only
    // checks for audible sound.
    if (c.channels <= 2) {
      for (int ch = 0; ch < c.wantChannels; ++ch)
        EXPECT_NEAR(clip->samples()[mid * c.wantChannels + ch], c.levels[ch], 0.01)
            << "channel " << ch;
    } else {
      EXPECT_GT(clip->samples()[mid * 2], 0.05f);  // the fold-down keeps the sound
    }
  }
}

TEST_F(AudioClipTest, BadWavFilesReturnAnErrorNamingTheFile) {
  scratch::spit(m_Dir / "garbage.wav", "definitely not a RIFF file, just text");
  // 30 bytes end inside the format chunk: 12 of RIFF header, 8 of chunk header and 10 of the
  // chunk's 16 bytes.
  std::string truncated = wavBytes(1, 16, 1, 48000, 100, {0.5}).substr(0, 30);
  scratch::spit(m_Dir / "truncated.wav", truncated);
  for (const char* name : {"missing.wav", "garbage.wav", "truncated.wav"}) {
    std::string error;
    EXPECT_EQ(AudioClip::loadWav(m_Dir / name, &error), nullptr) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  scratch::LogCapture log;  // without an error slot the reason goes to the log
  EXPECT_EQ(AudioClip::loadWav(m_Dir / "missing.wav"), nullptr);
  EXPECT_EQ(log.at(engine::LogLevel::Error).size(), 1u);
}

TEST_F(AudioClipTest, ChunkSizesAreCheckedAgainstTheFileBeforeDecoding) {
  auto put32 = [](std::string& s, size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); };
  const std::string good = wavBytes(1, 16, 1, 48000, 256, {0.5});  // 556 bytes; "data" at 36
  std::string hugeClaim = good;
  // Offset 40 is the data chunk's size field. The file still holds only its 512 sample bytes, so
  // the claim must be refused by comparing it with the file.
  put32(hugeClaim, 40, 0xFD000200u);  // SDL would allocate 4.24 GB for it
  // Keeps the 12-byte RIFF header, then puts the data chunk before the 24-byte format chunk. The
  // total length stays the same, so the order is the only fault.
  std::string dataFirst = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
  // 1 Hz, 8-bit mono: 301 bytes last 301 s.
  const std::string tooLong = wavBytes(1, 8, 1, 1, 301, {0.0});
  // A chunk of odd size before the data is padded to an even size, as RIFF says.
  std::string withList =
      good.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + good.substr(36);
  // The extra 12 bytes must be counted in the RIFF size too, which goes from 548 to 560, or the
  // file would be wrong in a second way.
  put32(withList, 4, static_cast<uint32_t>(withList.size() - 8));

  struct Case {
    const char* what;
    std::string bytes;
    const char* error;  // nullptr: loads
  };
  const Case cases[] = {
      {"data chunk claiming 4 GB", hugeClaim,
       "claims 4244636160 bytes, but the file holds only 512 after it"},
      {"data before format", dataFirst, "data chunk comes before its format chunk"},
      {"longer than five minutes", tooLong, "lasts 301 s, longer than the 300 s we load"},
      {"padded chunk before the data", withList, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scratch::spit(m_Dir / "clip.wav", c.bytes);
    std::string error;
    auto clip = AudioClip::loadWav(m_Dir / "clip.wav", &error);
    if (!c.error) {
      ASSERT_TRUE(clip) << error;
      // All 256 frames arrive only if the loader steps over the pad byte as well as the chunk's
      // three bytes.
      EXPECT_EQ(clip->frames(), 256u);
      continue;
    }
    EXPECT_EQ(clip, nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(AudioClipTest, SavedWavLoadsBackToTheSameSound) {
  std::vector<float> glide(2400);  // 50 ms falling from 880 to 440 Hz, full range of levels
  double phase = 0;
  for (size_t i = 0; i < glide.size(); ++i) {
    glide[i] = static_cast<float>(0.8 * std::sin(phase));
    // Adding up the phase keeps the wave continuous while the pitch falls; computing it from the
    // current pitch and time alone would give a different glide.
    phase += 2 * std::numbers::pi *
             (880.0 - 440.0 * static_cast<double>(i) / static_cast<double>(glide.size())) /
             AudioClip::kFrequency;
  }
  auto tone = std::make_shared<AudioClip>("beep", std::move(glide), 1);
  ASSERT_TRUE(tone->saveWav(m_Dir / "beep.wav"));
  auto back = AudioClip::loadWav(m_Dir / "beep.wav");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->frames(), tone->frames());
  // The tolerance is half a 16-bit step plus a little float error, so a sample that lands one
  // whole step away fails.
  for (size_t i = 0; i < tone->frames(); ++i)
    ASSERT_NEAR(back->samples()[i], tone->samples()[i], 0.5 / 32768 + 1e-7) << i;
}

TEST_F(AudioClipTest, BuffersAtOtherRatesAreResampled) {
  std::vector<int16_t> pcm(22050, 16384);  // 1 s at 22.05 kHz, level 0.5
  auto clip = AudioClip::fromInt16("dc", pcm, 1, 22050);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 1.0, 0.002);
  EXPECT_NEAR(clip->samples()[clip->frames() / 2], 0.5, 0.01);
  std::string error;
  // A rate of 0 cannot be resampled or give a length, so it must be refused with a reason.
  EXPECT_EQ(AudioClip::fromFloat("bad", std::vector<float>(10), 1, 0, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
