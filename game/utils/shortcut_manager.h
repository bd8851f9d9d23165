#pragma once
// Meant to hold debug shortcuts; the game binds none.
#include "engine/core/component.h"

namespace game {

class ShortcutManager : public engine::Component {
  ENGINE_COMPONENT(ShortcutManager, engine::Component)
};

}  // namespace game
