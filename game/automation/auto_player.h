#pragma once
// The bot behind --autoplay: it plays the player's side of every level. It reads the scene
// (SceneReader), picks hand moves over the level's holds toward the ball and then the player's
// basket (ClimbPlanner), makes each move with a finger on the screen (HandDrag, BotFinger) and
// taps the end popups away (PopupTapper). It acts only through the screen input a person gives.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "game/automation/bot_finger.h"
#include "game/automation/climb_planner.h"
#include "game/automation/dunk_route.h"
#include "game/automation/hand_drag.h"
#include "game/automation/popup_tapper.h"
#include "game/automation/scene_reader.h"

namespace game {

class Level;

class AutoPlayer {
 public:
  // A holding hand counts as on the nearest hold within this distance.
  static constexpr float kOnHold = 0.8f;
  // While carrying the ball, holds this near an opponent's hand cost up to this much more.
  static constexpr float kEnemyReach = 2.5f;
  static constexpr float kEnemyPenalty = 6.0f;
  // An opponent's hand this near the ball makes every move a dash.
  static constexpr float kThreat = 6.0f;
  // A hold move that failed this often is left out of the routes for the rest of the level.
  static constexpr int kFailuresToBlock = 2;
  // Failed moves a level is expected to hold at most, kept without allocating during play.
  static constexpr size_t kFailureRoom = 64;
  // With no hand holding, each reach for a hold that came to nothing makes that hold count as
  // this much farther away (and every hold half as much more for the hand that made it).
  static constexpr float kFreeReachPenalty = 1.0f;
  // Seconds to wait after a press that missed its hand.
  static constexpr double kRetry = 0.15;

  // The seed varies the bot's pauses and pace a little, as two people differ.
  explicit AutoPlayer(uint64_t seed = 1);

  // One frame: reads the scene after the frame and feeds the input for the next one.
  void step();

  // A paused bot lets go of the pointer and makes no move until it is resumed (a script can
  // take the player's hands off for a while).
  void setPaused(bool paused) { m_Paused = paused; }

  // From now on the bot plays as someone new to the game climbs: it drags at a calm pace, never
  // dashes (not even in a race for the ball) and pauses longer between moves. Tools measure
  // with it whether such a player has a chance at the first ball.
  void setNewcomer();
  static constexpr float kNewcomerGlide = 4.5f;  // world units per second of the dragged aim
  static constexpr double kNewcomerPauseMin = 0.3, kNewcomerPauseMax = 0.5;

  // Counters for tools and tests.
  int moves() const { return m_Moves; }
  int failedMoves() const { return m_FailedMoves; }

 private:
  // What the figure is after at present.
  struct Goal {
    enum class Kind { TopHold, Ball, Basket } kind = Kind::TopHold;
    glm::vec3 point{0.0f};  // where the moving hand goes in the last move
    glm::vec3 route{0.0f};  // where the climb heads
    int mustReach = -1;     // the hand that has to make the last move
  };

  BotScene m_Scene;  // this frame's snapshot, refilled in place
  // Scratch of decide.
  std::vector<glm::vec2> m_Holds, m_Hazards, m_HandPositions;
  std::vector<int> m_HandHolds, m_Near;

  void newLevel(const BotScene& scene);
  void decide(const BotScene& scene);
  Goal goal(const BotScene& scene) const;
  // True while the running move should go on; retargets a move that reaches for the goal.
  bool keepMoving(const BotScene& scene);
  // An opponent's hand is near the ball.
  bool threatened(const BotScene& scene) const;
  void endMove(const BotScene& scene, HandDrag::Status status);
  double settle();
  // Counts the last hold move against its edge when the hand did not end on the hold.
  void judgeLastMove(const std::vector<int>& handHolds);

  SceneReader m_Reader;
  BotFinger m_Finger;
  ClimbPlanner m_Planner;
  DunkRoute m_Dunk;
  HandDrag m_Drag;
  PopupTapper m_Tapper;
  std::mt19937 m_Random;

  const Level* m_Level = nullptr;
  bool m_Live = false;
  bool m_Done = false;
  bool m_ReachingGoal = false;  // the running move goes for the goal itself, not a hold
  Goal::Kind m_ReachingFor = Goal::Kind::TopHold;
  double m_LastTime = 0;
  double m_WaitUntil = 0;
  struct HoldMove {
    int hand = -1, from = -1, to = -1;
  };
  HoldMove m_LastMove;
  struct Failures {
    int from, to, count;
  };
  std::vector<Failures> m_Failures;
  // Holds of the reaches made with no hand holding that failed, once per failure, since a hand
  // last took hold; and the hold of the running such reach (-1: none).
  struct FreeReach {
    int hand = -1, hold = -1;
  };
  std::vector<FreeReach> m_FreeFailures;
  FreeReach m_FreeReach;
  // Twice the failures at `hold` plus those of `hand`.
  int freeReachFailures(int hand, int hold) const;
  // Reaches for the goal that ran out of time, by the hold the other hand was on; the hold of
  // the running reach; the goal those are about.
  struct ReachFailures {
    int hold, count;
  };
  std::vector<ReachFailures> m_ReachFailures;  // room for kFailureRoom from the start
  int& reachFailuresFrom(int hold);
  int m_ReachFrom = -1;
  Goal::Kind m_LastGoal = Goal::Kind::TopHold;
  bool m_Paused = false;
  bool m_Newcomer = false;
  int m_Moves = 0;
  int m_FailedMoves = 0;
};

}  // namespace game
