/*
 * Brings together two things learned from events: the target, taken from a level when it is added,
 * and m_CanShow, set by a game reset and cleared when a game ends. The arrow gets its target only
 * at the level's start, so the reset and the added level must both come before that event.
 */
#include "game/ui/pointer_handler.h"

#include "engine/core/game_object.h"
#include "game/ball/ball.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"

namespace game {

void PointerHandler::resolveReferences() {
  m_Pointer = gameObject()->getComponentInChildren<Pointer>(true);
}

void PointerHandler::onEnable() {
  m_Subscriptions.add(GameManager::onGameReset, this, &PointerHandler::onGameReset);
  m_Subscriptions.add(Level::onGameFinished, this, &PointerHandler::forbidToShow);
  m_Subscriptions.add(GameManager::onLevelCompleted, this, &PointerHandler::forbidToShow);
  m_Subscriptions.add(GameManager::onLevelFailed, this, &PointerHandler::forbidToShow);
  m_Subscriptions.add(GameManager::onLevelStarted, this, &PointerHandler::showPointer);
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &PointerHandler::onLevelAdded);
}

void PointerHandler::onDisable() { m_Subscriptions.clear(); }

void PointerHandler::onGameReset() {
  // Hides the arrow left from the last game, but also clears the flag, so the flag has to be set
  // after this call.
  forbidToShow();
  m_CanShow = true;
}

void PointerHandler::forbidToShow() {
  m_CanShow = false;
  if (Pointer* p = m_Pointer.get()) p->Hide();
}

void PointerHandler::onLevelAdded(Level* level) {
  game::Ball* ball = level ? level->Ball() : nullptr;
  // A level without a ball clears the target, so the next start can't aim at the previous level's
  // ball.
  m_Target = ball ? &ball->transform() : nullptr;
}

void PointerHandler::showPointer() {
  if (!m_CanShow) return;
  if (Pointer* p = m_Pointer.get()) p->SetTarget(m_Target.get());
}

}  // namespace game
