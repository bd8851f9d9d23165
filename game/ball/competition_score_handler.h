#pragma once
// The score block of a competition: both sides' scores, what wins ("first to 3", under them),
// and the goal difference the opponent plays by.
#include "engine/ui/text.h"
#include "game/ball/score_handler_base.h"

namespace game {

class CompetitionScoreHandler : public ScoreHandlerBase {
  ENGINE_COMPONENT(CompetitionScoreHandler, ScoreHandlerBase)

 public:
  // The player's count minus the opponent's; 0 when either counter is missing.
  int32_t GetGoalDifference() const;
  int32_t playerIndex() const { return m_PlayerIndex; }
  int32_t enemyIndex() const { return m_EnemyIndex; }
  engine::Text* needAmountDisplay() const { return m_NeedAmountDisplay.get(); }

 protected:
  void setRefs() override;
  void onEnable() override;

 private:
  engine::Ref<engine::Text> m_NeedAmountDisplay;  // "NeedAmountDisplay"; optional
  int32_t m_PlayerIndex = 0;
  int32_t m_EnemyIndex = 0;
};

}  // namespace game
