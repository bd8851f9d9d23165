#pragma once
// The score block of a training level: the player's score beside the score it needs.
#include "engine/ui/text.h"
#include "game/ball/score_handler_base.h"

namespace game {

class TrainingScoreHandler : public ScoreHandlerBase {
  ENGINE_COMPONENT(TrainingScoreHandler, ScoreHandlerBase)

 public:
  engine::Text* needAmountDisplay() const { return m_NeedAmountDisplay.get(); }

 protected:
  void setRefs() override;
  void onEnable() override;

 private:
  engine::Ref<engine::Text> m_NeedAmountDisplay;
};

}  // namespace game
