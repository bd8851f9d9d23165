#pragma once

namespace game {

namespace Extensions {

class IntExtension {
 public:
  // Both ends included; false whenever firstNumber > secondNumber.
  static bool IsBetween(int number, int firstNumber, int secondNumber) {
    return firstNumber <= number && number <= secondNumber;
  }
};

}  // namespace Extensions

}  // namespace game
