/*
 * Sends one hand to the gathering point and loads the throwing state once that hand has arrived
 * and holds on. The hand is chosen once, on enabling; StateBase then does the moving and sticking,
 * and may pass the role to another hand on the way.
 */
#include "game/enemy/preparing_for_throw_state.h"

#include "game/core/level.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/enemy/throwing_state.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable_part.h"

namespace game {

engine::Transform* PreparingForThrowState::m_Target() const {
  Level* level = m_Level();
  EnemyLevelHelper* helper = level ? level->EnemyHelper() : nullptr;
  return helper ? helper->HandsPoint() : nullptr;
}

void PreparingForThrowState::onEnable() {
  // Runs first because it may pick a random start hand, which the choice below then replaces.
  StateBase::onEnable();
  engine::Transform* target = m_Target();
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  // Without a target or a body the hand chosen so far stays active.
  if (!target || !body) return;
  // The farthest hand climbs; on equal distances the earlier hand goes.
  StickablePart* farthest = nullptr;
  // Below any real distance, so even a hand exactly on the point can be picked. Distances of 2, 5
  // and 5 select the second hand, as the comparison is strict.
  float best = -1.0f;
  for (const auto& ref : body->StickableParts()) {
    StickablePart* hand = ref.get();
    if (!hand) continue;
    const float d = glm::distance(hand->transform().position(), target->position());
    if (d > best) {
      best = d;
      farthest = hand;
    }
  }
  // Also unsticks the hand, since a stuck one gets no pull; null is ignored.
  activate(farthest);
}

void PreparingForThrowState::onArrivedToDestination() {
  StateBase::onArrivedToDestination();
  loadNextState<ThrowingState>();
}

}  // namespace game
