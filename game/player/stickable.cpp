/*
 * Registers the hold marker that StickablePart looks for on colliders.
 */
#include "game/player/stickable.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(Stickable, "Stickable") {}

}  // namespace game
