/*
 * Checks engine::Random against a fixed seed: reseeding with the same value replays the same
 * integers, an integer range leaves out its upper bound, a float range may include it, and an
 * empty or reversed range returns its first argument.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using engine::Random;

using RandomSource = testsupport::EngineTest;

TEST_F(RandomSource, SeededRunsRepeatAndStayInRange) {
  Random::seed(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::range(0, 5));
  Random::seed(42);
  for (int i = 0; i < 100; ++i) {
    int v = Random::range(0, 5);
    EXPECT_EQ(v, first[i]);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 5);
  }
  for (int i = 0; i < 1000; ++i) {
    float f = Random::range(-1.5f, 2.5f);
    EXPECT_GE(f, -1.5f);
    EXPECT_LE(f, 2.5f);
  }
}

TEST_F(RandomSource, DegenerateAndExtremeRanges) {
  EXPECT_EQ(Random::range(3, 3), 3);
  EXPECT_EQ(Random::range(7, 2), 7);
  EXPECT_EQ(Random::range(2.0f, 2.0f), 2.0f);
  // The width max - min overflows an int.
  int v = Random::range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(v, std::numeric_limits<int>::max());
}
