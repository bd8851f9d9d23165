#pragma once
// Component lookup by registered type for the UI's hot paths (layout and raycasts walk every
// element each frame); cheaper than getComponent's dynamic_cast.
#include "engine/core/game_object.h"

namespace engine::ui_detail {

template <typename T>
T* find(const GameObject& o) {
  const TypeInfo& want = T::staticType();
  for (const auto& c : o.components())
    if (!c->isDestroyed() && c->type().isA(want)) return static_cast<T*>(c.get());
  return nullptr;
}

}  // namespace engine::ui_detail
