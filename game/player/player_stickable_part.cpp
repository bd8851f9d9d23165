/*
 * Registers the player's hand type, which adds nothing to StickablePart.
 */
#include "game/player/player_stickable_part.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(PlayerStickablePart, "PlayerStickablePart") {}

}  // namespace game
