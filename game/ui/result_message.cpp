#include "game/ui/result_message.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "game/ball/competition_score_handler.h"
#include "game/ball/hud_manager.h"
#include "game/ball/level_main_goal.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"

namespace game {

void ResultMessage::resolveReferences() { m_Text = gameObject()->getComponent<engine::Text>(); }

std::string ResultMessage::compose(ePlayerType winner, eGameType type, int needed, int player,
                                   int enemy) {
  if (winner == ePlayerType::Player) {
    if (type == eGameType::Training) return "On to the next wall!";
    if (needed <= 1 && player >= 1) return "You dunked first!";
    if (player >= needed && player > enemy) return fmt::format("You won {} : {}!", player, enemy);
    return "On to the next wall!";
  }
  // Only a real win of the opponent gets its score (a level may also be ended by other means).
  if (needed <= 1 && enemy >= 1) return "The opponent dunked first.";
  if (enemy >= needed && enemy > player)
    return fmt::format("The opponent won {} : {}.", enemy, player);
  return "The opponent won this one.";
}

void ResultMessage::onEnable() {
  engine::Text* text = m_Text.get();
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  LevelMainGoal* goal = level ? level->MainGoal() : nullptr;
  if (!text || !goal) return;
  // The HUD has already hidden its block by now; its counts stay until the next level shows it.
  CompetitionScoreHandler* block =
      HudManager::IsInstanceNull() ? nullptr : HudManager::Instance()->CompetitionScoreHandler();
  const int player = block ? block->countOf(ePlayerType::Player) : 0;
  const int enemy = block ? block->countOf(ePlayerType::Enemy) : 0;
  text->setText(compose(m_Winner, goal->GameType(), goal->NeededScoreAmount(), player, enemy));
}

}  // namespace game
