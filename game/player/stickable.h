#pragma once
// Marks a hold: only a collider whose object carries this can be grabbed by a hand.
#include "engine/core/component.h"

namespace game {

class Stickable : public engine::Component {
  ENGINE_COMPONENT(Stickable, engine::Component)
};

}  // namespace game
