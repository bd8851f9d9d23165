#pragma once
// The bot behind --autoplay: it plays the player's side of every level. It reads the scene
// (SceneReader), picks hand moves over the level's holds (ClimbPlanner), makes each move with a
// finger on the screen (HandDrag, BotFinger) and taps the end popups away (PopupTapper). It acts
// only through the screen input a person gives.
#include <glm/glm.hpp>

#include "game/automation/bot_finger.h"
#include "game/automation/climb_planner.h"
#include "game/automation/hand_drag.h"
#include "game/automation/popup_tapper.h"
#include "game/automation/scene_reader.h"

class Level;

class AutoPlayer {
 public:
  // Seconds to let the figure settle after a move, and after a press that missed its hand.
  static constexpr double kSettle = 0.3;
  static constexpr double kRetry = 0.15;
  // A holding hand counts as on the nearest hold within this distance.
  static constexpr float kOnHold = 0.8f;

  // One frame: reads the scene after the frame and feeds the input for the next one.
  void step();

  // Counters for tools and tests.
  int moves() const { return moves_; }
  int failedMoves() const { return failedMoves_; }

 private:
  void newLevel(const BotScene& scene);
  void decide(const BotScene& scene);
  // Where the figure is heading: the highest hold for now.
  glm::vec3 goal(const BotScene& scene, bool& isHold) const;

  SceneReader reader_;
  BotFinger finger_;
  ClimbPlanner planner_;
  HandDrag drag_;
  PopupTapper tapper_;

  const Level* level_ = nullptr;
  bool live_ = false;
  bool done_ = false;
  double lastTime_ = 0;
  double waitUntil_ = 0;
  int moves_ = 0;
  int failedMoves_ = 0;
};
