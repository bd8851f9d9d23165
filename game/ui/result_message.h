#pragma once
// The message line of the win and failure popups, written for the score that ended the level:
// "The opponent dunked first." is only true of a one-basket race, not of a 0 : 3.
#include <string>

#include "engine/ui/text.h"
#include "game/core/game_types.h"

namespace game {

class ResultMessage : public engine::Component {
  ENGINE_COMPONENT(ResultMessage, engine::Component)

 public:
  // The line for a level of `type` needing `needed`, won by `winner` at `player` : `enemy`.
  static std::string compose(ePlayerType winner, eGameType type, int needed, int player, int enemy);

  void resolveReferences() override;

 protected:
  void onEnable() override;

 private:
  ePlayerType m_Winner = ePlayerType::Player;  // the side whose popup this is
  engine::Ref<engine::Text> m_Text;
};

}  // namespace game
