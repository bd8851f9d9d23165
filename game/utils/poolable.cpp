/*
 * Registers Poolable with reflection; the empty body adds no fields.
 */
#include "game/utils/poolable.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(Poolable, "Poolable") {}

}  // namespace game
