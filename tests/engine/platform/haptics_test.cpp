/*
 * Checks that haptic requests are recorded and logged even when no device can play them, and that
 * each pattern has its own pulse. Requests go through haptic() or vibrate(); the tests then
 * compare calls() with the captured log lines, which follow the same order.
 */
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/engine/platform/scratch.h"
#include "tests/support/engine_fixture.h"

using engine::HapticPattern;
using engine::Haptics;

// A test engine has no haptic device: requests are only recorded.
using HapticsTest = testsupport::EngineTest;

TEST_F(HapticsTest, EveryPatternIsRecordedAndLoggedWithoutADevice) {
  // The order matters: entry i is matched with recorded call i and log line i.
  const std::pair<HapticPattern, const char*> patterns[] = {
      {HapticPattern::Selection, "selection"},      {HapticPattern::Success, "success"},
      {HapticPattern::Warning, "warning"},          {HapticPattern::Failure, "failure"},
      {HapticPattern::LightImpact, "light impact"}, {HapticPattern::MediumImpact, "medium impact"},
      {HapticPattern::HeavyImpact, "heavy impact"}, {HapticPattern::RigidImpact, "rigid impact"},
      {HapticPattern::SoftImpact, "soft impact"},
  };
  scratch::LogCapture log;
  for (auto [pattern, name] : patterns) Haptics::haptic(pattern, true, false, -1);
  Haptics::vibrate();

  // Nine patterns plus the plain vibrate() make 10.
  ASSERT_EQ(Haptics::calls().size(), 10u);
  ASSERT_EQ(log.at(engine::LogLevel::Info).size(), 10u);
  for (size_t i = 0; i < 9; ++i) {
    const auto& call = Haptics::calls()[i];
    EXPECT_EQ(call.pattern, patterns[i].first);
    EXPECT_TRUE(call.defaultToRegularVibrate);
    EXPECT_FALSE(call.allowVibrationOnLegacyDevices);
    EXPECT_EQ(call.controllerIndex, -1);
    EXPECT_FALSE(call.deliveredToDevice);
    // The pulse is filled in although nothing was delivered. Strength lies above 0 and at most 1,
    // and the duration is never 0.
    EXPECT_GT(call.pulse.strength, 0.0f);
    EXPECT_LE(call.pulse.strength, 1.0f);
    EXPECT_GT(call.pulse.durationMs, 0u);
    EXPECT_NE(log.at(engine::LogLevel::Info)[i].text.find(patterns[i].second), std::string::npos)
        << log.at(engine::LogLevel::Info)[i].text;
  }
  // The tenth call came from vibrate(), which has no pattern.
  EXPECT_FALSE(Haptics::calls()[9].pattern.has_value());
  EXPECT_NE(log.lines.back().text.find("vibrate"), std::string::npos);
}

TEST_F(HapticsTest, PatternsFeelDifferent) {
  // Light < medium < heavy, and no two patterns share both strength and length.
  EXPECT_LT(Haptics::pulseFor(HapticPattern::LightImpact).strength,
            Haptics::pulseFor(HapticPattern::MediumImpact).strength);
  EXPECT_LT(Haptics::pulseFor(HapticPattern::MediumImpact).strength,
            Haptics::pulseFor(HapticPattern::HeavyImpact).strength);
  // A set drops equal pairs, so two patterns sharing both strength and duration would leave 8
  // entries instead of 9.
  std::set<std::pair<float, uint32_t>> shapes;
  // This covers all patterns only while SoftImpact is the last enumerator and the values run from
  // 0 without gaps.
  for (int i = 0; i <= static_cast<int>(HapticPattern::SoftImpact); ++i) {
    auto p = Haptics::pulseFor(static_cast<HapticPattern>(i));
    shapes.insert({p.strength, p.durationMs});
  }
  EXPECT_EQ(shapes.size(), 9u);
}

TEST_F(HapticsTest, SdlWithoutHapticDevicesFallsBackToTheLog) {
  Haptics::setDeviceEnabled(true);
  // With a real device the request could be delivered, and the checks below would not apply.
  if (Haptics::hasDevice()) GTEST_SKIP() << "this machine has a rumble device";
  scratch::LogCapture log;
  Haptics::haptic(HapticPattern::Success);
  EXPECT_EQ(log.at(engine::LogLevel::Info).size(), 1u);
  EXPECT_FALSE(Haptics::calls().back().deliveredToDevice);
  Haptics::shutdown();
}
