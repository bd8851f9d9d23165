/*
 * Two value types that carry a lower and an upper bound and describe them to reflection as "Min"
 * and "Max". Bounds are set by the constructor or through reflection, as there are no setters.
 */
#pragma once
// Min/max records of the configuration. No check that Min <= Max.
#include "engine/core/type_info.h"

namespace game {

template <typename T>
class DataRange {
 public:
  DataRange() = default;
  DataRange(T min, T max) : m_Min(min), m_Max(max) {}
  T Min() const { return m_Min; }
  T Max() const { return m_Max; }
  static void reflect(engine::RecordBuilder<DataRange>& t) {
    t.field("Min", &DataRange::m_Min).field("Max", &DataRange::m_Max);
  }

 private:
  // The braces value-initialise, so a default DataRange<int> or DataRange<float> is 0 to 0.
  T m_Min{};
  T m_Max{};
};

// A separate type from DataRange<float> with no conversion between them, so
// DataRangeExtension::GetRandom does not accept it.
class FloatRange {
 public:
  FloatRange() = default;
  FloatRange(float min, float max) : m_Min(min), m_Max(max) {}
  float Min() const { return m_Min; }
  float Max() const { return m_Max; }
  static void reflect(engine::RecordBuilder<FloatRange>& t) {
    t.field("Min", &FloatRange::m_Min).field("Max", &FloatRange::m_Max);
  }

 private:
  float m_Min = 0;
  float m_Max = 0;
};

}  // namespace game
