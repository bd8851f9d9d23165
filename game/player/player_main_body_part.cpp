#include "game/player/player_main_body_part.h"

ENGINE_REGISTER(PlayerMainBodyPart, "PlayerMainBodyPart") {}
