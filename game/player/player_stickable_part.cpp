#include "game/player/player_stickable_part.h"

ENGINE_REGISTER(PlayerStickablePart, "PlayerStickablePart") {}
