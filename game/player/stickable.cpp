#include "game/player/stickable.h"

ENGINE_REGISTER(Stickable, "Stickable") {}
