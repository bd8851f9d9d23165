#pragma once
// The root of an instantiated level: the way to its player, ball, opponent helper and goal, and
// the one place that ends the level when a side has won.
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/core/game_types.h"

namespace game {

class PlayerMainBodyPart;
class Ball;
class EnemyLevelHelper;
class LevelMainGoal;

class Level : public engine::Component {
  ENGINE_COMPONENT(Level, engine::Component)

 public:
  static engine::Event<> onGameFinished;

  PlayerMainBodyPart* Player() const;
  game::Ball* Ball() const;
  EnemyLevelHelper* EnemyHelper() const;
  LevelMainGoal* MainGoal() const;
  // Whether the level's goal is of this game type (false for a level without a goal).
  bool isOfGameType(eGameType type) const;
  bool isGameFinished() const { return m_IsGameFinished; }

  // Declares the winner once; 1.5 s later (real time) the level is completed or failed.
  void GameFinished(ePlayerType winningPlayer);

  void resolveReferences() override;

 protected:
  void onEnable() override;

 private:
  engine::Routine finishLater(ePlayerType winningPlayer);

  engine::Ref<PlayerMainBodyPart> m_Player;
  engine::Ref<game::Ball> m_Ball;
  engine::Ref<EnemyLevelHelper> m_EnemyHelper;
  engine::Ref<LevelMainGoal> m_MainGoal;
  bool m_IsGameFinished = false;
};

}  // namespace game
