/*
 * Registers the hold marker, which carries no data, only its type.
 */
#include "game/player/stickable.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(Stickable, "Stickable") {}
