/*
 * Feeds argument lists to parseOptions and checks the result, an error text beside the parsed
 * options. An empty error means the list was accepted, so the accepting tests check it before they
 * read a field. For refused lists only a non-empty error is asked for, not its wording.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using app::parseOptions;

TEST(Options, ParsesEveryOption) {
  auto r = parseOptions({"--headless",    "--frames", "600",          "--seed",   "9",
                         "--data-dir",    "/tmp/x",   "--level",      "4",        "--screen",
                         "720x1280",      "--dpi",    "320",          "--script", "s.txt",
                         "--state-every", "10",       "--log-level",  "warning",  "--autoplay",
                         "--seconds",     "2.5",      "--frame-stats"});
  // A refusal ends the test here, because frames, level and seconds are dereferenced below.
  ASSERT_EQ(r.error, "");
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.frames, 600);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(*o.level, 4);
  EXPECT_EQ(o.screenWidth, 720);
  EXPECT_EQ(o.screenHeight, 1280);
  EXPECT_EQ(o.dpi, 320.0f);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.stateEvery, 10);
  EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(*o.seconds, 2.5);
  EXPECT_TRUE(o.frameStats);
}

TEST(Options, RejectsBadInputWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "12x"},
      {"--screen", "540"},
      {"--screen", "0x960"},
      {"--dpi", "0"},
      {"--log-level", "loud"},
      {"--state-every", "0"},
      {"--headless", "--screenshot", "a.png"},
  };
  for (const auto& args : bad) EXPECT_NE(parseOptions(args).error, "") << args[0];
}

// Numbers with a fraction are read by another path in the web build (its libc++ has no
// floating-point from_chars); both read the same texts the same way.
TEST(Options, FractionalNumbersReadTheSameEverywhere) {
  struct Case {
    const char* text;
    std::optional<double> seconds;  // empty: refused
  };
  // The whole text has to be a number: 2.5s is refused for its tail, and 1e999 is beyond what a
  // double holds.
  for (const Case& c : {Case{"2.5", 2.5}, Case{"0", 0.0}, Case{"1e1", 10.0}, Case{".5", 0.5},
                        Case{"+1", {}}, Case{" 2", {}}, Case{"0x10", {}}, Case{"2.5s", {}},
                        Case{"", {}}, Case{"nan", {}}, Case{"-1", {}}, Case{"1e999", {}}}) {
    SCOPED_TRACE(c.text);
    const auto r = parseOptions({"--seconds", c.text});
    // Asks whether a value is present, not whether it is non-zero, so the row "0" still expects
    // acceptance.
    if (c.seconds) {
      EXPECT_EQ(r.error, "");
      ASSERT_TRUE(r.options.seconds);
      EXPECT_DOUBLE_EQ(*r.options.seconds, *c.seconds);
    } else {
      EXPECT_NE(r.error, "");
    }
  }
}

TEST(Options, TheSafeAreaIsPixelsInsideTheScreenWhicheverOptionComesFirst) {
  // The area is 720 wide and does not fit the default 540x960, so it passes only if checked
  // against the screen given after it: 0 + 720 <= 720 and 40 + 1180 = 1220 <= 1280.
  auto r = parseOptions({"--safe-area", "0,40,720,1180", "--screen", "720x1280"});
  ASSERT_EQ(r.error, "");
  ASSERT_TRUE(r.options.safeArea);
  EXPECT_EQ(*r.options.safeArea, (std::array<int, 4>{0, 40, 720, 1180}));
  EXPECT_FALSE(parseOptions({}).options.safeArea);
  const std::vector<std::vector<std::string>> bad = {
      {"--safe-area"},
      {"--safe-area", "0,40,540"},
      {"--safe-area", "0,40,540,880,1"},
      {"--safe-area", "0,40,540,"},
      {"--safe-area", "-1,0,540,960"},
      {"--safe-area", "0,0,0,960"},
      {"--safe-area", "0,0,540,x"},
      {"--safe-area", "10,0,540,960"},                         // past the right edge of 540x960
      {"--safe-area", "0,0,720,1280", "--screen", "540x960"},  // past a screen set later
      {"--safe-area", "0,2147483647,540,2147483647"},          // no overflow in the check
  };
  // The index is 1 for lists of two or more, which labels a failure with the refused value, and 0
  // for the lone --safe-area, which has no second entry.
  for (const auto& args : bad) EXPECT_NE(parseOptions(args).error, "") << args[1 % args.size()];
}
