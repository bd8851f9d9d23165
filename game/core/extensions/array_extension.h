#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace game {

namespace Extensions {

class ArrayExtension {
 public:
  // False when the array or the item is none; none elements never match.
  template <typename T>
  static bool Contains(const std::vector<T>* array, const T& item) {
    if (!array || isNone(item)) return false;
    for (const T& element : *array)
      if (!isNone(element) && element == item) return true;
    return false;
  }

 private:
  template <typename T>
  static bool isNone(const T& v) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
      return v == nullptr;
    else if constexpr (
        requires { static_cast<bool>(v); } && requires { v.get(); })
      return !static_cast<bool>(v);
    else
      return false;
  }
};

}  // namespace Extensions

}  // namespace game
