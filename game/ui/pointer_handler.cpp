#include "game/ui/pointer_handler.h"

#include "engine/core/game_object.h"
#include "game/ball/ball.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(PointerHandler, "PointerHandler") {
  t.field("m_Pointer", &PointerHandler::m_Pointer).field("m_CanShow", &PointerHandler::m_CanShow);
}

void PointerHandler::resolveReferences() { m_Pointer = gameObject()->getComponentInChildren<Pointer>(true); }

void PointerHandler::onEnable() {
  GameManager::onGameReset.add(this, &PointerHandler::onGameReset);
  Level::onGameFinished.add(this, &PointerHandler::forbidToShow);
  GameManager::onLevelCompleted.add(this, &PointerHandler::forbidToShow);
  GameManager::onLevelFailed.add(this, &PointerHandler::forbidToShow);
  GameManager::onLevelStarted.add(this, &PointerHandler::showPointer);
  LevelManager::onLevelAdded.add(this, &PointerHandler::onLevelAdded);
}

void PointerHandler::onDisable() {
  GameManager::onGameReset.remove(this, &PointerHandler::onGameReset);
  Level::onGameFinished.remove(this, &PointerHandler::forbidToShow);
  GameManager::onLevelCompleted.remove(this, &PointerHandler::forbidToShow);
  GameManager::onLevelFailed.remove(this, &PointerHandler::forbidToShow);
  GameManager::onLevelStarted.remove(this, &PointerHandler::showPointer);
  LevelManager::onLevelAdded.remove(this, &PointerHandler::onLevelAdded);
}

void PointerHandler::onGameReset() {
  forbidToShow();
  m_CanShow = true;
}

void PointerHandler::forbidToShow() {
  m_CanShow = false;
  if (Pointer* p = m_Pointer.get()) p->Hide();
}

void PointerHandler::onLevelAdded(Level* level) {
  ::Ball* ball = level ? level->Ball() : nullptr;
  m_Target = ball ? &ball->transform() : nullptr;
}

void PointerHandler::showPointer() {
  if (!m_CanShow) return;
  if (Pointer* p = m_Pointer.get()) p->SetTarget(m_Target.get());
}
