#pragma once
#include "game/core/ui.h"

namespace game {

namespace Extensions {

class ButtonExtension {
 public:
  // Adds the click listener (existing ones stay; adding it twice calls it twice).
  template <typename C>
  static void Set(engine::Button* button, C* owner, void (C::*action)()) {
    if (button && owner && action) button->onClick.add(owner, action);
  }
  template <typename C>
  static void Remove(engine::Button* button, C* owner, void (C::*action)()) {
    if (button && owner && action) button->onClick.remove(owner, action);
  }
};

}  // namespace Extensions

}  // namespace game
