#pragma once
// The short amount text of the wallet: 999, 1.5k, 12.34k, 123.5k, 1.23M, 2147.5M.
// Exact: the quotient is rounded in integers, half away from zero, with "." as the decimal
// separator whatever the device's language.
#include <string>

namespace game {

class NumberFormatter {
 public:
  static std::string GetFormatedNumber(int amount);
};

}  // namespace game
