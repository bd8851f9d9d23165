#pragma once
#include "engine/core/random.h"
#include "game/core/data_range.h"

class DataRangeExtension {
 public:
  // Both bounds included.
  static float GetRandom(const DataRange<float>& range) { return engine::Random::range(range.Min(), range.Max()); }
  static int GetRandom(const DataRange<int>& range) { return engine::Random::range(range.Min(), range.Max() + 1); }
};
