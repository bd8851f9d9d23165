#pragma once
// A hand of the player's figure: the only kind of hand the player's touch selects.
#include "game/player/stickable_part.h"

namespace game {

class PlayerStickablePart : public StickablePart {
  ENGINE_COMPONENT(PlayerStickablePart, StickablePart)
};

}  // namespace game
