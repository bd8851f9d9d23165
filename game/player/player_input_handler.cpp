#include "game/player/player_input_handler.h"

engine::Event<> PlayerInputHandler::onJumped;

ENGINE_REGISTER(PlayerInputHandler, "PlayerInputHandler") {}
