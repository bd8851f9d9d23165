#include "game/ball/level_main_goal.h"
#include "engine/core/reflect.h"

#include "game/ball/hud_manager.h"

namespace game {

ENGINE_REGISTER(LevelMainGoal, "LevelMainGoal") {
  t.field("m_GameType", &LevelMainGoal::m_GameType)
      .field("NeededScoreAmount", &LevelMainGoal::m_NeededScoreAmount);
}

void LevelMainGoal::onEnable() {
  if (HudManager* hud = HudManager::Instance()) hud->ShowScoreDisplay(m_GameType);
}

}  // namespace game
