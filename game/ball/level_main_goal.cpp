/*
 * Switches the HUD to this goal's game type, if a HUD exists.
 */
#include "game/ball/level_main_goal.h"

#include "game/ball/hud_manager.h"

namespace game {

void LevelMainGoal::onEnable() {
  if (HudManager* hud = HudManager::Instance()) hud->ShowScoreDisplay(m_GameType);
}

}  // namespace game
