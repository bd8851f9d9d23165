#pragma once
// The tutorial arrow over the basket: shown while the ball is carried, hidden on the score.
#include "game/core/game_types.h"
#include "game/tutorial/tutorial_arrow.h"

namespace game {

class BasketPointer : public TutorialArrow {
  ENGINE_COMPONENT(BasketPointer, TutorialArrow)

 protected:
  void onEnable() override;
  void onDisable() override;
  void unsubscribe() override;

 private:
  void onScored(ePlayerType);
};

}  // namespace game
