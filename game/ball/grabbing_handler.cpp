/*
 * Passes one hand's take or loss of the ball on to every hand of the figure. The hands are
 * collected in resolveReferences, then set up and subscribed to in onEnable; a take blocks them
 * all, and a loss starts each hand's own wait.
 */
#include "game/ball/grabbing_handler.h"

#include "game/ball/grabbing_hand.h"

namespace game {

void GrabbingHandler::resolveReferences() {
  // Starts empty, so a second call lists no hand twice.
  m_GrabbingHands.clear();
  for (GrabbingHand* hand : gameObject()->getComponentsInChildren<GrabbingHand>(true))
    m_GrabbingHands.emplace_back(hand);
}

GrabbingHand* GrabbingHandler::handWithBall() const {
  for (const auto& ref : m_GrabbingHands)
    if (GrabbingHand* hand = ref.get(); hand && hand->IsBallInHand()) return hand;
  return nullptr;
}

void GrabbingHandler::onEnable() {
  for (const auto& ref : m_GrabbingHands) {
    GrabbingHand* hand = ref.get();
    if (!hand) continue;
    hand->Init(m_BlockTime, m_PlayerType);
    hand->onTaken.add(this, &GrabbingHandler::onTakenBall);
    hand->onReleasedBall.add(this, &GrabbingHandler::allowToTake);
  }
}

void GrabbingHandler::onDisable() {
  for (const auto& ref : m_GrabbingHands) {
    GrabbingHand* hand = ref.get();
    if (!hand) continue;
    hand->onTaken.remove(this, &GrabbingHandler::onTakenBall);
    hand->onReleasedBall.remove(this, &GrabbingHandler::allowToTake);
  }
}

void GrabbingHandler::onTakenBall() {
  // The hand that took the ball is blocked too, so after losing it that hand waits like the
  // others.
  for (const auto& ref : m_GrabbingHands)
    if (GrabbingHand* hand = ref.get()) hand->setCanTake(false);
}

void GrabbingHandler::allowToTake() {
  for (const auto& ref : m_GrabbingHands)
    if (GrabbingHand* hand = ref.get()) hand->AllowToTake();
}

}  // namespace game
