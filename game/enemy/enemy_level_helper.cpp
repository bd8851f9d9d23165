#include "game/enemy/enemy_level_helper.h"

ENGINE_REGISTER(EnemyLevelHelper, "EnemyLevelHelper") {}
