#pragma once
// Tweens started by a component die when it stops being active (or goes away).
#include <functional>

#include "engine/core/component.h"
#include "engine/tween/tweens.h"

namespace game {

inline std::function<engine::LinkState()> ownedBy(engine::Component* owner) {
  engine::Ref<engine::Component> ref(owner);
  return [ref] {
    engine::Component* c = ref.get();
    if (!c) return engine::LinkState::Gone;
    return c->isActiveAndEnabled() ? engine::LinkState::Active : engine::LinkState::Inactive;
  };
}

inline engine::Tween owned(engine::Tween tween, engine::Component* owner) {
  return tween.setLink(ownedBy(owner), engine::LinkBehaviour::KillOnDisable);
}

}  // namespace game
