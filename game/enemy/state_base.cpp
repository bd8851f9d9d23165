#include "game/enemy/state_base.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/ball/competition_score_handler.h"
#include "game/ball/grabbing_hand.h"
#include "game/ball/hud_manager.h"
#include "game/core/event_tap.h"
#include "game/core/extensions/data_range_extension.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/enemy/chasing_ball_state.h"
#include "game/enemy/desired_position_changer.h"
#include "game/enemy/enemy_moving_handler.h"
#include "game/player/main_body_part.h"
#include "game/player/stickable.h"
#include "game/player/stickable_part.h"

namespace game {

void StateBase::resolveReferences() {
  m_GrabbingHands.clear();
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  for (GrabbingHand* hand : parent->gameObject()->getComponentsInChildren<GrabbingHand>(true))
    m_GrabbingHands.push_back(hand);
}

void StateBase::Init(EnemyMovingHandler* enemyMovingHandler) {
  m_EnemyMovingHandler = enemyMovingHandler;
  // A detour is taken in play: its lists have their room from the level's setup.
  m_Held.reserve(kDetourRoom);
  m_TriedDetours.reserve(kDetourRoom);
}

Level* StateBase::m_Level() {
  if (LevelManager::IsInstanceNull()) return nullptr;
  return LevelManager::Instance()->CurrentLevel();
}

const GameplayVariablesEditor::EnemyData& StateBase::m_EnemyData() {
  return GameConfig::current().GamePlay.Enemy;
}

CompetitionScoreHandler* StateBase::m_CompetitionScoreHandler() {
  if (HudManager::IsInstanceNull()) return nullptr;
  return HudManager::Instance()->CompetitionScoreHandler();
}

bool StateBase::hits(float percentChance) {
  return percentChance > static_cast<float>(engine::Random::range(0, 100));
}

StickablePart* StateBase::activeHand() const {
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  return handler ? handler->StickablePart() : nullptr;
}

void StateBase::activate(StickablePart* hand) {
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  if (!handler || !hand) return;
  handler->setStickablePart(hand);
  hand->UnStick();
}

void StateBase::onEnable() {
  // Recorded now so that the first update does not take the starting target for a new one.
  m_LastTarget = m_Target();
  // Comes before setDesiredPosition, which would otherwise aim at a detour left from the last time
  // the state ran.
  resetStallWatch();
  resetTimer();
  setDesiredPosition();
  setupStartHand();
  subscribeHands(true);
}

void StateBase::onDisable() { subscribeHands(false); }

void StateBase::subscribeHands(bool subscribe) {
  // Keeps repeated calls with the same value from adding or removing the handlers twice.
  if (subscribe == m_Subscribed) return;
  m_Subscribed = subscribe;
  for (const auto& ref : m_GrabbingHands) {
    GrabbingHand* hand = ref.get();
    if (!hand) continue;
    if (subscribe) {
      hand->onTaken.add(this, &StateBase::onTakenBall);
      hand->onReleasedBall.add(this, &StateBase::onReleasedBall);
    } else {
      hand->onTaken.remove(this, &StateBase::onTakenBall);
      hand->onReleasedBall.remove(this, &StateBase::onReleasedBall);
    }
  }
}

void StateBase::onReleasedBall() { loadNextState<ChasingBallState>(); }

void StateBase::resetTimer() {
  float factor = 1.0f;
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  const float chance = handler ? handler->ChanceToFastAttack() : 0.0f;
  if (hits(chance)) {
    // The opponent hurries only when the player leads by two or more.
    CompetitionScoreHandler* score = m_CompetitionScoreHandler();
    const int difference = score ? score->GetGoalDifference() : 0;
    factor = difference >= 2 ? 0.5f : 1.0f;
  }
  m_StickTimer = factor * (DataRangeExtension::GetRandom(m_EnemyData().StickingTimeRange) *
                           m_TimeRestrictionMultiplier);
}

void StateBase::update() {
  engine::Transform* target = m_Target();
  // Without a target the whole frame is skipped, so no stall time builds up either.
  if (!target) return;
  // A new target is a new way once the figure has left the place of its stalls.
  if (target != m_LastTarget.get()) {
    m_LastTarget = target;
    forgetStallsOnceMoved();
  }
  setDesiredPosition();
  move();
  // The move may have handed over to another state.
  if (enabled()) watchForStall();
}

void StateBase::setDesiredPosition() {
  engine::Transform* target = m_Target();
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  if (!target || !handler) return;
  const glm::vec3 p = target->position();
  engine::Transform* detour = m_Detour.get();
  handler->setDesiredPosition(detour ? detour->position() : p);
  m_MainDesiredPosition = p;
}

void StateBase::resetStallWatch() {
  m_StallTime = 0.0f;
  m_Stalls = 0;
  m_Detour.reset();
  m_TriedDetours.clear();
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  if (engine::Transform* spine = body ? body->Spine() : nullptr) m_StallAnchor = spine->position();
}

void StateBase::forgetStallsOnceMoved() {
  // Arriving somewhere, or heading somewhere else, in the place of the stall is no way out of
  // it: a figure wedged between a hold near the ball (held by the other side's hand, out of
  // reach) and one near a defence point arrived at each in turn and so never took a detour.
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  engine::Transform* spine = body ? body->Spine() : nullptr;
  if (!spine || glm::distance(spine->position(), m_StallAnchor) > kStallMove) resetStallWatch();
}

void StateBase::watchForStall() {
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  engine::Transform* spine = body ? body->Spine() : nullptr;
  // Without a hand to move (the idle state) standing still is the plan.
  if (!spine || !activeHand()) return;
  const glm::vec3 s = spine->position();
  if (glm::distance(s, m_StallAnchor) > kStallMove) {
    m_StallAnchor = s;
    m_StallTime = 0.0f;
    return;
  }
  m_StallTime += engine::Time::deltaTime();
  if (m_StallTime < stallSeconds()) return;
  m_StallTime = 0.0f;
  ++m_Stalls;
  EventTap::raised("enemyStalled", type().name);
  onStalled();
}

void StateBase::onStalled() {
  // With every hold in reach tried, the round starts over (takeDetour forgot them).
  if (!takeDetour()) takeDetour();
}

bool StateBase::takeDetour() {
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  engine::Transform* spine = body ? body->Spine() : nullptr;
  Level* level = m_Level();
  StickablePart* active = activeHand();
  if (!spine || !level || !active) return false;
  const float reach = GameConfig::current().GamePlay.InputData.HandMovingRadius;
  // Holds that a hand of the figure already holds are not a way on.
  std::vector<glm::vec3>& held = m_Held;
  held.clear();
  for (const auto& ref : body->StickableParts())
    if (StickablePart* hand = ref.get(); hand && hand->IsSticked())
      held.push_back(hand->transform().position());
  engine::Transform* best = nullptr;
  float bestDistance = 0.0f;
  level->gameObject()->forEachComponentInChildren<Stickable>([&](Stickable* hold) {
    engine::Transform* t = &hold->transform();
    const glm::vec3 p = t->position();
    if (glm::distance(p, spine->position()) > reach) return;
    if (std::any_of(held.begin(), held.end(),
                    [&](const glm::vec3& h) { return glm::distance(h, p) < kDetourHeldGap; }))
      return;
    if (std::any_of(m_TriedDetours.begin(), m_TriedDetours.end(),
                    [t](const auto& r) { return r.get() == t; }))
      return;
    const float d = glm::distance(p, m_MainDesiredPosition);
    if (!best || d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  });
  if (!best) {
    m_TriedDetours.clear();
    return false;
  }
  m_Detour = best;
  m_TriedDetours.push_back(best);
  // A free hand goes; if the active one holds, it lets go only while another hand holds.
  if (active->IsSticked()) {
    for (const auto& ref : body->StickableParts())
      if (StickablePart* hand = ref.get(); hand && !hand->IsSticked()) {
        activate(hand);
        active = hand;
        break;
      }
  }
  if (active->IsSticked() && held.size() > 1) activate(active);
  handler->setDesiredPosition(best->position());
  m_StickTimer = 0.0f;
  return true;
}

void StateBase::setupStartHand() {
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  if (!handler || handler->StickablePart()) return;
  game::MainBodyPart* body = handler->MainBodyPart();
  if (!body || body->StickableParts().empty()) return;
  const auto& hands = body->StickableParts();
  activate(
      hands[static_cast<size_t>(engine::Random::range(0, static_cast<int>(hands.size())))].get());
}

void StateBase::move() {
  if (!activeHand()) return;
  // On a detour only a hold counts, not the target.
  if (!m_Detour && isArrivedToDestinationAndSticked()) {
    // Arrival may hand over to another state, so the hands are left alone for the rest of this
    // call.
    onArrivedToDestination();
    return;
  }
  moveHands();
}

void StateBase::moveHands() {
  StickablePart* hand = activeHand();
  if (!hand) return;
  if (isCloseToClampedPosition()) {
    bool wasSticked = false;
    tryToStick(wasSticked);
    if (!wasSticked) {
      // Nothing to hold here: wander around the spine until the next frame restores the target.
      EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
      game::MainBodyPart* body = handler->MainBodyPart();
      engine::Transform* spine = body ? body->Spine() : nullptr;
      if (DesiredPositionChanger* changer = handler->DesiredPositionChanger(); changer && spine)
        handler->setDesiredPosition(changer->GetPosition(spine->position()));
    }
  } else {
    hand->UnStick();
  }
}

void StateBase::tryToStick(bool& wasSticked) {
  if (m_StickTimer > 0.0f) {
    m_StickTimer -= engine::Time::deltaTime();
    wasSticked = true;
    return;
  }
  resetTimer();
  StickablePart* hand = activeHand();
  if (!hand) {
    wasSticked = false;
    return;
  }
  hand->Stick(wasSticked);
  if (!wasSticked) return;
  m_Detour.reset();  // the detour ends at the first hold taken
  m_EnemyMovingHandler->setDesiredPosition(m_MainDesiredPosition);
  if (glm::distance(hand->transform().position(), m_MainDesiredPosition) > kDistance)
    moveNextHand();
}

void StateBase::moveNextHand() {
  EnemyMovingHandler* handler = m_EnemyMovingHandler.get();
  game::MainBodyPart* body = handler ? handler->MainBodyPart() : nullptr;
  if (!body) return;
  StickablePart* current = handler->StickablePart();
  for (const auto& ref : body->StickableParts()) {
    StickablePart* hand = ref.get();
    if (hand && hand != current) {
      activate(hand);
      return;
    }
  }
  // No other hand: the current one keeps the role.
}

bool StateBase::isArrivedToDestinationAndSticked() {
  if (!isArrivedToDestination()) return false;
  StickablePart* hand = activeHand();
  // Being near is not enough: a hand that merely swings past the target has not arrived.
  return hand && hand->IsSticked();
}

bool StateBase::isArrivedToDestination() {
  StickablePart* hand = activeHand();
  if (!hand) return false;
  return glm::distance(hand->transform().position(), m_EnemyMovingHandler->DesiredPosition()) <=
         kDistance;
}

bool StateBase::isCloseToClampedPosition() const {
  StickablePart* hand = activeHand();
  if (!hand) return false;
  return glm::distance(hand->transform().position(), m_EnemyMovingHandler->ClampedPosition()) <
         kDistance;
}

void StateBase::onArrivedToDestination() {
  forgetStallsOnceMoved();
  if (EnemyMovingHandler* handler = m_EnemyMovingHandler.get())
    if (DesiredPositionChanger* changer = handler->DesiredPositionChanger())
      changer->ResetPosition();
}

void StateBase::loadNextState(const engine::TypeInfo& stateType) {
  onLoadNextState.raise(&stateType);
}

}  // namespace game
