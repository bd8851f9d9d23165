#pragma once
#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Extensions {

class ListExtension {
 public:
  // The list must not be empty.
  template <typename T>
  static T& GetRandomItem(std::vector<T>& list) {
    assert(!list.empty());
    return list[static_cast<size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
  }
  template <typename T>
  static const T& GetRandomItem(const std::vector<T>& list) {
    assert(!list.empty());
    return list[static_cast<size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
  }

  // Fisher-Yates: every order equally likely.
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) Swap(list, i, engine::Random::range(i, count));
  }

  template <typename T>
  static void Swap(std::vector<T>& list, int i, int j) {
    using std::swap;
    swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
};

}  // namespace Extensions
