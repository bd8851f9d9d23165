#include <gtest/gtest.h>

#include <climits>

#include "game/economy/number_formatter.h"

using namespace game;

namespace {

TEST(NumberFormatter, EachBandShowsItsUnitAndDecimalsRoundedHalfAwayFromZero) {
  struct Case {
    int amount;
    const char* text;
  };
  const Case cases[] = {
      // Below a thousand, negatives included: the plain integer.
      {0, "0"},
      {999, "999"},
      {-20, "-20"},
      {-1000, "-1000"},
      {INT_MIN, "-2147483648"},
      // 1,000 to 9,999: thousands, one decimal.
      {1000, "1k"},
      {1500, "1.5k"},
      {1049, "1k"},
      {1050, "1.1k"},
      {1949, "1.9k"},
      {9949, "9.9k"},
      {9950, "10k"},
      {9999, "10k"},
      // 10,000 to 99,999: thousands, two decimals.
      {10000, "10k"},
      {10500, "10.5k"},
      {10050, "10.05k"},
      {10004, "10k"},
      {10005, "10.01k"},
      {12340, "12.34k"},
      {50000, "50k"},
      {99994, "99.99k"},
      {99995, "100k"},
      {99999, "100k"},
      // 100,000 to 999,999: thousands, one decimal.
      {100000, "100k"},
      {123456, "123.5k"},
      {123449, "123.4k"},
      {999949, "999.9k"},
      {999999, "1000k"},
      // 1,000,000 to 99,999,999: millions, two decimals.
      {1000000, "1M"},
      {1234567, "1.23M"},
      {1235000, "1.24M"},
      {1005000, "1.01M"},
      {99999999, "100M"},
      // 100,000,000 and above: millions, one decimal.
      {100000000, "100M"},
      {123456789, "123.5M"},
      {150050000, "150.1M"},
      {INT_MAX, "2147.5M"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberFormatter::GetFormatedNumber(c.amount), c.text) << c.amount;
}

}  // namespace
