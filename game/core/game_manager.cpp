/*
 * Runs the life of a level and tells the rest of the game through static events, each raise
 * preceded by an EventTap report. A load raises onGameReset, waits one frame, then reads the
 * stored number and sends it with onLevelLoaded. LoadStartLevel does this directly, LoadLevel from
 * inside the transition's callback. StartLevel sets m_LevelInPlay; completing, failing, restarting
 * or reloading clears it.
 */
#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "game/core/event_tap.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/core/platform.h"
#include "game/ui/game_transition.h"
#include "game/ui/popup_level_failed.h"
#include "game/ui/popup_level_failed_with_continue.h"
#include "game/ui/popup_level_win.h"
#include "game/ui/popup_manager.h"

namespace game {

engine::Event<> GameManager::onGameReset;
engine::Event<int> GameManager::onLevelLoaded;
engine::Event<> GameManager::onLevelStarted;
engine::Event<> GameManager::onLevelCompleted;
engine::Event<> GameManager::onLevelFailed;
engine::Event<> GameManager::onLevelContinued;

namespace {
void raiseGameReset() {
  EventTap::raised("onGameReset");
  GameManager::onGameReset.raise();
}
}  // namespace

void GameManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  if (GameTransition* t = GameTransition::Instance()) t->MakeBlack();
  if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
}

int GameManager::CurrentLevel() {
  if (!m_LevelSaver) {
    m_LevelSaver = std::make_unique<LevelSaver>();
    m_LevelSaver->LoadLevel();
  }
  return m_LevelSaver->CurrentLevel();
}

void GameManager::raiseLevelLoaded() {
  // Nobody to load a level: the store is not even read.
  if (onLevelLoaded.empty()) return;
  if (!m_LevelSaver) m_LevelSaver = std::make_unique<LevelSaver>();
  const int level = m_LevelSaver->LoadLevel();
  EventTap::raised("onLevelLoaded", level);
  onLevelLoaded.raise(level);
}

void GameManager::LoadStartLevel() {
  raiseGameReset();
  m_LevelInPlay = false;
  startRoutine(startLevelRoutine());
}

engine::Routine GameManager::startLevelRoutine() {
  co_await engine::WaitFrame{};
  raiseLevelLoaded();
  if (GameTransition* t = GameTransition::Instance()) t->DoStartTransition();
}

void GameManager::LoadLevel() {
  GameTransition* t = GameTransition::Instance();
  if (!t) return;
  // Held as a Ref because the manager may be destroyed before the callback runs; it then reads
  // empty and nothing is started.
  engine::Ref<GameManager> self(this);
  t->DoTransition([self] {
    // The reset runs inside the callback, so the old level is gone before the fade-out begins.
    if (GameManager* gm = self.get()) gm->startRoutine(gm->loadRoutine());
  });
}

engine::Routine GameManager::loadRoutine() {
  raiseGameReset();
  // After the reset: its instant close of an open start popup runs StartLevel for the old level.
  m_LevelInPlay = false;
  co_await engine::WaitFrame{};
  raiseLevelLoaded();
}

void GameManager::StartLevel() {
  m_LevelInPlay = true;
  engine::Analytics::instance().levelStarted(static_cast<int64_t>(CurrentLevel()));
  EventTap::raised("onLevelStarted");
  onLevelStarted.raise();
}

// The number goes up last, so the report, the listeners and the popup's opening still see the
// level just won: with 4 in memory, 4 is reported and 5 saved. CurrentLevel() also ensures that
// the saver exists before the last line uses it.
void GameManager::LevelCompleted() {
  m_LevelInPlay = false;
  engine::Analytics::instance().levelCompleted(static_cast<int64_t>(CurrentLevel()));
  EventTap::raised("onLevelCompleted");
  onLevelCompleted.raise();
  if (PopupManager* p = PopupManager::Instance()) p->Open<Popup_LevelWin>();
  m_LevelSaver->AddLevelAndSave();
}

void GameManager::LevelFailed() {
  m_LevelInPlay = false;
  engine::Analytics::instance().levelFailed(static_cast<int64_t>(CurrentLevel()));
  if (PopupManager* p = PopupManager::Instance()) {
    p->Close<Popup_LevelFailedWithContinue>();
    p->Open<Popup_LevelFailed>();
  }
  EventTap::raised("onLevelFailed");
  onLevelFailed.raise();
}

void GameManager::LevelContinued() {
  EventTap::raised("onLevelContinued");
  onLevelContinued.raise();
}

void GameManager::NextLevel() {
  CurrentLevel();
  m_LevelSaver->AddLevelAndSave();
  LoadLevel();
}

// From level 1 the store gets 0; the reload reads that 0 and LevelManager answers it with the
// first template.
void GameManager::PreviousLevel() {
  CurrentLevel();
  m_LevelSaver->RemoveLevelAndSave();
  LoadLevel();
}

void GameManager::restartLevel() {
  // IsInstanceNull is asked first because Instance() could create a bare manager.
  Level* level =
      LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance()->CurrentLevel();
  // A level counts as finished 1.5 s before LevelCompleted or LevelFailed clears m_LevelInPlay.
  // Without this check, a restart in that gap would report a failure for a level whose own result
  // is still to come.
  if (level && level->isGameFinished()) {
    engine::logInfo("Restart of level {} ignored: the level has already ended", CurrentLevel());
    return;
  }
  if (m_LevelInPlay) {
    // Cleared before the fade, so a second restart before the next StartLevel reports no second
    // failure.
    m_LevelInPlay = false;
    engine::Analytics::instance().levelFailed(static_cast<int64_t>(CurrentLevel()));
  }
  EventTap::raised("onLevelRestarted", CurrentLevel());
  LoadLevel();
}

}  // namespace game
