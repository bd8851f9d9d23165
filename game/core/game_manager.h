#pragma once
// The life of a level: load the saved number, start, complete or fail, reload through a fade.
// The rest of the game follows through the class-wide events below.
#include <memory>

#include "engine/core/event.h"
#include "game/core/level_saver.h"
#include "game/core/singleton.h"

namespace game {

class GameManager : public Singleton<GameManager> {
  ENGINE_COMPONENT(GameManager, Singleton<GameManager>)

 public:
  static engine::Event<> onGameReset;
  static engine::Event<int> onLevelLoaded;
  static engine::Event<> onLevelStarted;
  static engine::Event<> onLevelCompleted;
  static engine::Event<> onLevelFailed;
  static engine::Event<> onLevelContinued;

  // The in-memory level number; creates and loads the saver when there is none yet.
  int CurrentLevel();

  void LoadStartLevel();
  void LoadLevel();
  void StartLevel();
  void LevelCompleted();
  void LevelFailed();
  virtual void LevelContinued();
  void NextLevel();
  void PreviousLevel();
  // The player gives up the level in play and plays the same number again from its start: the
  // SDK hears a failure (when the level had started) and the saved number stays, as after a
  // lost level, but no failure popup opens. A level already won or lost is left to its popup.
  void restartLevel();
  // From the level's start (the start popup closed) until it is completed, failed or reset.
  bool isLevelInPlay() const { return m_LevelInPlay; }

 protected:
  void OnAwakeEvent() override;

 private:
  void WinLevel() { LevelCompleted(); }
  void LoseLevel() { LevelFailed(); }
  void raiseLevelLoaded();
  engine::Routine startLevelRoutine();
  engine::Routine loadRoutine();

  std::unique_ptr<LevelSaver> m_LevelSaver;
  bool m_LevelInPlay = false;
};

}  // namespace game
