#include "game/utils/pool_manager.h"

ENGINE_REGISTER(PoolManager, "PoolManager") {}
