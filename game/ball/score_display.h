/*
 * Ties a side to the Text on its own object, so that a score counter can ask whose score it keeps
 * and push each new count to the label.
 */
#pragma once
// A HUD number: the score of one side.
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/core/game_types.h"

namespace game {

class ScoreDisplay : public engine::Component {
  ENGINE_COMPONENT(ScoreDisplay, engine::Component)

 public:
  ePlayerType PlayerType() const { return m_PlayerType; }
  engine::Text* display() const { return m_Display.get(); }
  void UpdateDisplay(int score);

  void resolveReferences() override;

 private:
  ePlayerType m_PlayerType = ePlayerType::Player;
  engine::Ref<engine::Text> m_Display;
};

}  // namespace game
