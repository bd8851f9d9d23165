#include "game/economy/number_formatter.h"

#include <cstdint>

namespace game {

namespace {

// amount / unit shown with at most `decimals` decimals (rounded half away from zero, trailing
// zeros and a trailing separator dropped), then the suffix. amount is positive here.
std::string scaled(int64_t amount, int64_t unit, int decimals, const char* suffix) {
  int64_t step = unit;  // the value of one unit of the last shown decimal
  int64_t denominator = 1;
  for (int i = 0; i < decimals; ++i) {
    step /= 10;
    denominator *= 10;
  }
  const int64_t q = (amount + step / 2) / step;  // step is even, so this is exact half-up
  std::string text = std::to_string(q / denominator);
  int64_t fraction = q % denominator;
  int shown = decimals;
  while (shown > 0 && fraction % 10 == 0) {
    fraction /= 10;
    --shown;
  }
  if (shown > 0) {
    std::string digits = std::to_string(fraction);
    text += '.';
    text.append(static_cast<size_t>(shown) - digits.size(), '0');
    text += digits;
  }
  return text + suffix;
}

}  // namespace

std::string NumberFormatter::GetFormatedNumber(int amount) {
  const int64_t a = amount;
  if (a < 1000) return std::to_string(a);
  if (a < 10000) return scaled(a, 1000, 1, "k");
  if (a < 100000) return scaled(a, 1000, 2, "k");
  if (a < 1000000) return scaled(a, 1000, 1, "k");
  if (a < 100000000) return scaled(a, 1000000, 2, "M");
  return scaled(a, 1000000, 1, "M");
}

}  // namespace game
