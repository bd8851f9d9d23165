#pragma once
#include "engine/core/random.h"
#include "game/core/data_range.h"

namespace game {

class DataRangeExtension {
 public:
  // Both bounds included.
  static float GetRandom(const DataRange<float>& range) {
    return engine::Random::range(range.Min(), range.Max());
  }
  // Max + 1 in 64 bits: a range ending at the largest int must not overflow.
  static int GetRandom(const DataRange<int>& range) {
    return engine::Random::rangeInclusive(range.Min(), range.Max());
  }
};

}  // namespace game
