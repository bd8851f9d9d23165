/*
 * Registers the empty PoolManager component by name, with no fields.
 */
#include "game/utils/pool_manager.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(PoolManager, "PoolManager") {}
