#pragma once
// Tweens started by a component die when it stops being active (or goes away).
#include "engine/core/component.h"
#include "engine/tween/tweens.h"

namespace game {

inline engine::Tween owned(engine::Tween tween, engine::Component* owner) {
  return tween.setLink(engine::Ref<engine::Component>(owner), engine::LinkBehaviour::KillOnDisable);
}

}  // namespace game
