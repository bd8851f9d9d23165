/*
 * Adds to the base score block a label with the winning score, and the goal difference between the
 * two sides. setRefs finds the label, onEnable fills it and looks up which counter is the
 * player's, and GetGoalDifference reads both counters through the indices stored there.
 */
#include "game/ball/competition_score_handler.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "game/ball/level_main_goal.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/level.h"

namespace game {

void CompetitionScoreHandler::setRefs() {
  ScoreHandlerBase::setRefs();
  m_NeedAmountDisplay = Extensions::FindingChildExtension::FindDeepChild<engine::Text>(
      &transform(), "NeedAmountDisplay");
}

void CompetitionScoreHandler::onEnable() {
  ScoreHandlerBase::onEnable();
  // "0 : 0" alone does not say how many win.
  Level* level = m_Level();
  LevelMainGoal* goal = level ? level->MainGoal() : nullptr;
  // Without a goal the label is emptied, so no number from an earlier level stays on it.
  if (engine::Text* label = m_NeedAmountDisplay.get())
    label->setText(goal ? fmt::format("first to {}", goal->NeededScoreAmount()) : std::string());
  for (size_t i = 0; i < m_ScoreCounters.size(); ++i)
    if (m_ScoreCounters[i].PlayerType() == ePlayerType::Player) {
      m_PlayerIndex = static_cast<int32_t>(i);
      // Counts on a pair of counters: a player at 0 gives enemy 1, a player at 1 gives enemy 0.
      m_EnemyIndex = i == 1 ? 0 : 1;
      return;
    }
}

int32_t CompetitionScoreHandler::GetGoalDifference() const {
  const auto n = static_cast<int64_t>(m_ScoreCounters.size());
  // With a single counter the enemy index 1 lies outside the list and the result is 0.
  if (m_PlayerIndex < 0 || m_PlayerIndex >= n || m_EnemyIndex < 0 || m_EnemyIndex >= n) return 0;
  const int64_t d = int64_t{m_ScoreCounters[static_cast<size_t>(m_PlayerIndex)].Count()} -
                    int64_t{m_ScoreCounters[static_cast<size_t>(m_EnemyIndex)].Count()};
  return static_cast<int32_t>(std::clamp<int64_t>(d, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace game
