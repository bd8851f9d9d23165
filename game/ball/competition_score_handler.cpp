/*
 * Finds the player's and the opponent's counters when the block is enabled and subtracts one count
 * from the other on request. The indices point into the counter list that the base class builds in
 * awake.
 */
#include "game/ball/competition_score_handler.h"
#include "engine/core/reflect.h"

#include <algorithm>
#include <limits>

ENGINE_REGISTER(CompetitionScoreHandler, "CompetitionScoreHandler") {
  t.field("m_PlayerIndex", &CompetitionScoreHandler::m_PlayerIndex)
      .field("m_EnemyIndex", &CompetitionScoreHandler::m_EnemyIndex);
}

void CompetitionScoreHandler::onEnable() {
  ScoreHandlerBase::onEnable();
  for (size_t i = 0; i < m_ScoreCounters.size(); ++i)
    if (m_ScoreCounters[i].PlayerType() == ePlayerType::Player) {
      m_PlayerIndex = static_cast<int32_t>(i);
      // With the player at 1 the opponent is 0; with the player at 0 it is 1, which
      // GetGoalDifference rejects if only one counter exists.
      m_EnemyIndex = i == 1 ? 0 : 1;
      return;
    }
}

int32_t CompetitionScoreHandler::GetGoalDifference() const {
  const auto n = static_cast<int64_t>(m_ScoreCounters.size());
  if (m_PlayerIndex < 0 || m_PlayerIndex >= n || m_EnemyIndex < 0 || m_EnemyIndex >= n) return 0;
  // Taken in 64 bits so the subtraction cannot overflow before the clamp.
  const int64_t d = int64_t{m_ScoreCounters[static_cast<size_t>(m_PlayerIndex)].Count()} -
                    int64_t{m_ScoreCounters[static_cast<size_t>(m_EnemyIndex)].Count()};
  return static_cast<int32_t>(std::clamp<int64_t>(d, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
