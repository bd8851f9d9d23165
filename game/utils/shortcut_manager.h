#pragma once
// Meant to hold debug shortcuts; the game binds none.
#include "engine/core/component.h"

class ShortcutManager : public engine::Component {
  ENGINE_COMPONENT(ShortcutManager, engine::Component)
};
