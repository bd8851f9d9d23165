// The clips the game ships, as the mixer gets them: each one present, audible without clipping,
// starting and ending without a click, the soundtrack looping without a seam, and every file
// being what tools/make_sounds.py writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "game/core/game_config.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

struct Levels {
  float peak = 0;
  double rms = 0;
  float largestStep = 0;  // between neighbouring samples inside the clip
};

Levels measure(const std::vector<float>& s) {
  Levels l;
  double sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    l.peak = std::max(l.peak, std::abs(s[i]));
    sum += static_cast<double>(s[i]) * s[i];
    if (i > 0) l.largestStep = std::max(l.largestStep, std::abs(s[i] - s[i - 1]));
  }
  l.rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
  return l;
}

double dbfs(double x) { return 20 * std::log10(x); }

class SoundContentTest : public gametest::GameTest {
 protected:
  struct Clip {
    const char* field;
    SoundClip clip;
    bool loops;
  };
  std::vector<Clip> clips() {
    engine::Content::setRoot(GRIPDUNK_CONTENT_DIR);
    engine::Content::loadDataAsset("config.json");
    const AudioVariablesEditor& a = GameConfig::Instance()->Audio;
    return {{"UiButtonDefaultSound", a.UiButtonDefaultSound, false},
            {"DefaultSoundtrack", a.DefaultSoundtrack, true},
            {"StickSound", a.StickSound, false},
            {"CriticalDamageSound", a.CriticalDamageSound, false},
            {"TakeBallSound", a.TakeBallSound, false},
            {"WhistleSound", a.WhistleSound, false},
            {"ScoreSound", a.ScoreSound, false},
            {"MissSound", a.MissSound, false}};
  }
};

TEST_F(SoundContentTest, EveryClipIsAudibleUnclippedAndClickFree) {
  for (const Clip& c : clips()) {
    SCOPED_TRACE(c.field);
    ASSERT_TRUE(c.clip);
    const auto& s = c.clip->samples();
    ASSERT_GT(s.size(), 1000u);
    const Levels l = measure(s);
    // Loud enough to hear at the sources' volume, with headroom so the mixer does not clip
    // when a few effects play over the music.
    EXPECT_GT(dbfs(l.peak), -12.0);
    EXPECT_LT(dbfs(l.peak), -1.0);
    EXPECT_GT(dbfs(l.rms), c.loops ? -24.0 : -21.0);
    EXPECT_LT(dbfs(l.rms), -9.0);
    // No DC offset: it would thump on every start and stop.
    double mean = 0;
    for (float v : s) mean += v;
    EXPECT_LT(std::abs(mean / static_cast<double>(s.size())), 0.01);
    if (c.loops) {
      // The end runs into the start: the jump across the seam is no bigger than a step inside.
      EXPECT_LE(std::abs(s.front() - s.back()), l.largestStep);
      EXPECT_GE(c.clip->length(), 4.0) << "a loop this short gets tiresome";
    } else {
      // Effects fade in from and out to silence.
      EXPECT_LT(std::abs(s.front()), 1e-3f);
      EXPECT_LT(std::abs(s.back()), 1e-3f);
      const size_t tail =
          std::min<size_t>(s.size(), engine::AudioClip::kFrequency / 1000);  // last 1 ms
      for (size_t i = s.size() - tail; i < s.size(); ++i)
        ASSERT_LT(std::abs(s[i]), 0.05f) << "sample " << i;
      EXPECT_LT(c.clip->length(), 1.5) << "an effect should not outstay its event";
    }
  }
}

// The committed files are the tool's output: rerun it into a scratch folder and compare sample by
// sample (one step of 16 bits apart at most, for floating-point differences between machines).
TEST_F(SoundContentTest, CommittedClipsAreWhatTheToolWrites) {
  const std::filesystem::path tool =
      std::filesystem::path(GRIPDUNK_TEST_DIR) / ".." / "tools" / "make_sounds.py";
  const std::filesystem::path out = m_Root / "sounds";
  const std::string command =
      "python3 '" + tool.string() + "' --out '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const Clip& c : clips()) {
    SCOPED_TRACE(c.field);
    ASSERT_TRUE(c.clip);
    auto fresh = engine::AudioClip::loadWav(out / (c.clip->name() + ".wav"));
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->samples().size(), c.clip->samples().size());
    float worst = 0;
    for (size_t i = 0; i < fresh->samples().size(); ++i)
      worst = std::max(worst, std::abs(fresh->samples()[i] - c.clip->samples()[i]));
    EXPECT_LE(worst, 1.5f / 32768)
        << "rerun python3 tools/make_sounds.py and commit content/sounds";
  }
}

}  // namespace
