/*
 * Registers PoolManager with reflection; the empty body adds no fields.
 */
#include "game/utils/pool_manager.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(PoolManager, "PoolManager") {}

}  // namespace game
