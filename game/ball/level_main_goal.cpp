#include "game/ball/level_main_goal.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(LevelMainGoal, "LevelMainGoal") {
  t.field("m_GameType", &LevelMainGoal::m_GameType).field("NeededScoreAmount", &LevelMainGoal::m_NeededScoreAmount);
}
