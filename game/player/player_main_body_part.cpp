/*
 * Registers the player's figure marker; its one override sits in the header.
 */
#include "game/player/player_main_body_part.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(PlayerMainBodyPart, "PlayerMainBodyPart") {}

}  // namespace game
