#include "game/enemy/enemy_level_helper.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(EnemyLevelHelper, "EnemyLevelHelper") {}
