/*
 * Runs the inherited arrow on other events: a taken ball brings it up, a score hides the whole
 * object.
 */
#include "game/tutorial/basket_pointer.h"

#include "engine/core/game_object.h"
#include "game/ball/basket.h"
#include "game/ball/tutorial_ball.h"

namespace game {

void BasketPointer::onEnable() {
  // The base onEnable is not called, as it would subscribe hide() to the same onTaken.
  hideArrow();
  m_Subscriptions.add(TutorialBall::onTaken, arrow(), &TutorialArrow::showPointer);
  m_Subscriptions.add(Basket::onScored, this, &BasketPointer::onScored);
}

void BasketPointer::onDisable() { TutorialArrow::onDisable(); }

void BasketPointer::unsubscribe() {
  m_Subscriptions.remove(TutorialBall::onTaken, arrow(), &TutorialArrow::showPointer);
}

void BasketPointer::onScored(ePlayerType) { hide(); }

}  // namespace game
