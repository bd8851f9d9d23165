#pragma once
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

namespace Extensions {

class ListExtension {
 public:
  // An empty list has nothing to give: the error is logged and the result is a fresh
  // default value (an empty reference for lists of references), never a read past the end.
  template <typename T>
  static T& GetRandomItem(std::vector<T>& list) {
    if (list.empty()) return emptyListItem<T>();
    return list[randomIndex(list.size())];
  }
  template <typename T>
  static const T& GetRandomItem(const std::vector<T>& list) {
    if (list.empty()) return emptyListItem<T>();
    return list[randomIndex(list.size())];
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

 private:
  static size_t randomIndex(size_t count) {
    const int n = count > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
    return static_cast<size_t>(engine::Random::range(0, n));
  }
  template <typename T>
  static T& emptyListItem() {
    engine::logError("ListExtension.GetRandomItem: the list is empty");
    static T item{};
    item = T{};
    return item;
  }
};

}  // namespace Extensions

}  // namespace game
