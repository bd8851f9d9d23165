#pragma once
// Marks the player's figure: the level finds its player by this type.
#include "game/player/main_body_part.h"

class PlayerMainBodyPart : public MainBodyPart {
  ENGINE_COMPONENT(PlayerMainBodyPart, MainBodyPart)
};
