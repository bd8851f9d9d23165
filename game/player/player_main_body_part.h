#pragma once
// Marks the player's figure: the level finds its player by this type.
#include "game/player/main_body_part.h"

namespace game {

class PlayerMainBodyPart : public MainBodyPart {
  ENGINE_COMPONENT(PlayerMainBodyPart, MainBodyPart)

 protected:
  // A person climbs back after a fall with the drag's pull, which is tuned for the hanging mass:
  // with the free mass on the root (15 instead of 3.125, the figure half again as heavy) that
  // pull barely lifted the figure off the floor, and a dropped figure now and then stayed down
  // for minutes.
  bool takesFreeMassInAFall() const override { return false; }
};

}  // namespace game
