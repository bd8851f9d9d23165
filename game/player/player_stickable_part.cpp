/*
 * Registers the player's hand type, which adds no fields itself.
 */
#include "game/player/player_stickable_part.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(PlayerStickablePart, "PlayerStickablePart") {}
