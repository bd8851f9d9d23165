#pragma once
// Child lookup by name: a direct child wins over deeper ones; deeper ones are searched child by
// child, each subtree completely before the next.
#include <string_view>
#include <type_traits>

#include "engine/core/game_object.h"

namespace game {

namespace Extensions {

class FindingChildExtension {
 public:
  static engine::Transform* FindDeepChild(const engine::Transform* parent, std::string_view name);

  // The child's object, or its first component of type T; none (with an error log) otherwise.
  template <typename T>
  static T* FindDeepChild(const engine::Transform* parent, std::string_view name) {
    if (engine::Transform* child = FindDeepChild(parent, name)) {
      if constexpr (std::is_same_v<T, engine::GameObject>) {
        return child->gameObject();
      } else if constexpr (std::is_same_v<T, engine::Transform>) {
        return child;
      } else {
        if (T* c = child->gameObject()->template getComponent<T>()) return c;
      }
    }
    logNotFound(parent, name);
    return nullptr;
  }

 private:
  static void logNotFound(const engine::Transform* parent, std::string_view name);
};

}  // namespace Extensions

}  // namespace game
