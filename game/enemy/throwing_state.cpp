/*
 * Steers the hand that holds the ball to the level helper's throw point and asks for DunkingState
 * once it is near enough. onEnable picks that hand after the base class has set up, and
 * isArrivedToDestination then measures whichever hand is active. A stall asks for
 * PreparingForThrowState, replacing the base class's detour.
 */
#include "game/enemy/throwing_state.h"

#include "game/ball/grabbing_hand.h"
#include "game/core/level.h"
#include "game/enemy/dunking_state.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/enemy/preparing_for_throw_state.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable_part.h"

namespace game {

engine::Transform* ThrowingState::m_Target() const {
  Level* level = m_Level();
  EnemyLevelHelper* helper = level ? level->EnemyHelper() : nullptr;
  return helper ? helper->ThrowPoint() : nullptr;
}

void ThrowingState::onEnable() {
  StateBase::onEnable();
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  if (!body) return;
  // The last grabbing hand that holds the ball names the hand to steer.
  GrabbingHand* ballHand = nullptr;
  for (const auto& ref : m_GrabbingHands)
    if (GrabbingHand* hand = ref.get(); hand && hand->IsBallInHand()) ballHand = hand;
  if (!ballHand) return;
  for (const auto& ref : body->StickableParts()) {
    // The grabbing hand and the stickable part are separate components, so the shared game object
    // is what pairs them.
    if (StickablePart* hand = ref.get(); hand && hand->gameObject() == ballHand->gameObject()) {
      activate(hand);
      return;
    }
  }
}

bool ThrowingState::isArrivedToDestination() {
  StickablePart* hand = activeHand();
  engine::Transform* target = m_Target();
  if (!hand || !target) return false;
  // The limit is inclusive: a hand 1.75 away has arrived, one 1.8 away has not.
  if (glm::distance(hand->transform().position(), target->position()) > kDistance) return false;
  loadNextState<DunkingState>();
  return true;
}

void ThrowingState::onStalled() { loadNextState<PreparingForThrowState>(); }

}  // namespace game
