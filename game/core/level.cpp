/*
 * Gives access to the main parts found under the level's root and turns a declared winner into the
 * level's result. GameFinished raises onGameFinished at once, then a routine waits before handing
 * the outcome to GameManager.
 */
#include "game/core/level.h"

#include "game/ball/ball.h"
#include "game/ball/level_main_goal.h"
#include "game/core/event_tap.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy_level_helper.h"
#include "game/player/player_main_body_part.h"

namespace game {

engine::Event<> Level::onGameFinished;

PlayerMainBodyPart* Level::Player() const { return m_Player.get(); }
game::Ball* Level::Ball() const { return m_Ball.get(); }
EnemyLevelHelper* Level::EnemyHelper() const { return m_EnemyHelper.get(); }
LevelMainGoal* Level::MainGoal() const { return m_MainGoal.get(); }

bool Level::isOfGameType(eGameType type) const {
  const LevelMainGoal* goal = MainGoal();
  return goal && goal->GameType() == type;
}

void Level::resolveReferences() {
  engine::GameObject* o = gameObject();
  m_Player = o->getComponentInChildren<PlayerMainBodyPart>(true);
  m_Ball = o->getComponentInChildren<game::Ball>(true);
  m_EnemyHelper = o->getComponentInChildren<EnemyLevelHelper>(true);
  m_MainGoal = o->getComponentInChildren<LevelMainGoal>(true);
}

// Enabling the object again lets the level be finished anew.
void Level::onEnable() { m_IsGameFinished = false; }

void Level::GameFinished(ePlayerType winningPlayer) {
  if (m_IsGameFinished) return;
  EventTap::raised("onGameFinished", static_cast<int>(winningPlayer));
  onGameFinished.raise();
  m_IsGameFinished = true;
  startRoutine(finishLater(winningPlayer));
}

engine::Routine Level::finishLater(ePlayerType winningPlayer) {
  // Taken before the wait and held as a Ref: if the manager is destroyed meanwhile, the result is
  // dropped, whereas calling Instance() afterwards could create a new manager.
  engine::Ref<GameManager> gm(GameManager::Instance());
  co_await engine::WaitSeconds{1.5f, true};
  if (GameManager* g = gm.get()) {
    if (winningPlayer == ePlayerType::Player)
      g->LevelCompleted();
    else
      g->LevelFailed();
  }
}

}  // namespace game
