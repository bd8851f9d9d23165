#pragma once
#include "engine/core/game_object.h"

namespace game {

namespace Extensions {

class ComponentExtension {
 public:
  // Copies the fields that comp's exact type declares itself from other; none when the types
  // differ.
  template <typename T>
  static T* GetCopyOf(T* comp, const T* other) {
    if (!comp || !other) return nullptr;
    if (!engine::copyOwnFields(*comp, *other)) return nullptr;
    return comp;
  }
  // A new component of toAdd's type on object, with toAdd's own fields.
  template <typename T>
  static T* AddComponent(engine::GameObject* object, const T* toAdd) {
    if (!object || !toAdd) return nullptr;
    auto* added = object->addComponent(toAdd->type());
    return GetCopyOf(static_cast<T*>(added), toAdd);
  }
};

}  // namespace Extensions

}  // namespace game
