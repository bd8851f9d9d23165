#include "game/tutorial/basket_pointer.h"

#include "engine/core/reflect.h"

#include "engine/core/game_object.h"
#include "game/ball/basket.h"
#include "game/ball/tutorial_ball.h"

ENGINE_REGISTER(BasketPointer, "BasketPointer") {}

void BasketPointer::onEnable() {
  hideArrow();
  TutorialBall::onTaken.add(arrow(), &TutorialArrow::showPointer);
  Basket::onScored.add(this, &BasketPointer::onScored);
}

void BasketPointer::onDisable() {
  TutorialArrow::onDisable();
  TutorialBall::onTaken.remove(arrow(), &TutorialArrow::showPointer);
  Basket::onScored.remove(this, &BasketPointer::onScored);
}

void BasketPointer::unsubscribe() { TutorialBall::onTaken.remove(arrow(), &TutorialArrow::showPointer); }

void BasketPointer::onScored(ePlayerType) { hide(); }
