#include "game/ui/basket_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ball/basket.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/tutorial/tutorial_handler.h"

namespace game {

void BasketMarker::resolveReferences() {
  m_Pointer = gameObject()->getComponentInChildren<Pointer>(true);
}

void BasketMarker::onEnable() {
  m_Subscriptions.add(GameManager::onGameReset, this, &BasketMarker::hide);
  m_Subscriptions.add(Level::onGameFinished, this, &BasketMarker::hide);
  m_Subscriptions.add(GameManager::onLevelCompleted, this, &BasketMarker::hide);
  m_Subscriptions.add(GameManager::onLevelFailed, this, &BasketMarker::hide);
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &BasketMarker::onLevelAdded);
}

void BasketMarker::onDisable() {
  m_Subscriptions.clear();
  hide();
}

void BasketMarker::hide() {
  if (Pointer* p = m_Pointer.get()) p->Hide();
}

void BasketMarker::onLevelAdded(Level* level) {
  Pointer* p = m_Pointer.get();
  if (!p) return;
  Basket* basket = level ? Basket::findIn(*level->gameObject(), ePlayerType::Player) : nullptr;
  engine::Transform* target = basket ? &basket->transform() : nullptr;
  // The first level's tutorial aims its own arrow at this basket while the ball is carried:
  // this one steps aside then instead of half covering it.
  Pointer* tutorial = nullptr;
  for (TutorialHandler* t : engine::World::instance().findObjectsOfType<TutorialHandler>(true))
    if ((tutorial = t->getPointer())) break;
  p->giveWayTo(tutorial);
  // A level without a basket of the player's has nothing to show.
  p->SetTarget(target);
}

}  // namespace game
