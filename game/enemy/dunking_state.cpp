#include "game/enemy/dunking_state.h"

#include "game/core/level.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/enemy/preparing_for_throw_state.h"
#include "game/player/stickable_part.h"

namespace game {

engine::Transform* DunkingState::m_Target() const {
  Level* level = m_Level();
  EnemyLevelHelper* helper = level ? level->EnemyHelper() : nullptr;
  return helper ? helper->DunkPoint() : nullptr;
}

void DunkingState::onArrivedToDestination() {
  StateBase::onArrivedToDestination();
  // Held fast beside the hoop the ball would never go in.
  if (StickablePart* hand = activeHand()) hand->UnStick();
}

// Replaces the base reaction of detours and letting go, so the first stall already changes the
// state.
void DunkingState::onStalled() { loadNextState<PreparingForThrowState>(); }

}  // namespace game
