#pragma once
// A level's goal: its game type and the score a side needs to win. When its level is switched
// on it has the HUD show the score block of that game type.
#include "engine/core/component.h"
#include "game/core/game_types.h"

namespace game {

class LevelMainGoal : public engine::Component {
  ENGINE_COMPONENT(LevelMainGoal, engine::Component)

 public:
  int NeededScoreAmount() const { return m_NeededScoreAmount; }
  eGameType GameType() const { return m_GameType; }

 protected:
  void onEnable() override;

 private:
  eGameType m_GameType = eGameType::Competition;
  int m_NeededScoreAmount = 1;
};

}  // namespace game
