#pragma once
// The bot's route finding: the level's holds as a graph whose edges join holds one hand can
// span while the other holds, and the next hand move toward a goal point (the ball, a basket,
// the top hold). Works on plain positions in the x-y plane, so it knows nothing of the scene.
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace game {

class ClimbPlanner {
 public:
  struct Settings {
    // Farthest hold-to-hold step a hanging figure makes reliably.
    float reach = 2.3f;
    // Farthest a free hand reaches past its partner's hold toward the goal itself.
    float goalReach = 2.4f;
    // Added per move, so a route of fewer moves wins over a slightly shorter one.
    float moveCost = 0.6f;
    // Cost factor of the distance that is left when no hold reaches the goal.
    float leftOverFactor = 10.0f;
    // The goal itself is reached for only from a hold this near to it (when any hold is): from
    // farther off that reach cannot work, however costly the holds between look (a figure whose
    // moves on kept failing once reached for a ball eleven units overhead for a minute).
    float lastReach = 2.9f;
  };

  // One hand move: `hand` goes to hold `hold`, or to the goal point itself when `hold` is -1.
  struct Move {
    int hand = 0;
    int hold = -1;
  };

  ClimbPlanner() : ClimbPlanner(Settings{}) {}
  explicit ClimbPlanner(Settings settings);

  const Settings& settings() const { return m_Settings; }

  // Replaces the holds and the goal; the costs to the goal are computed once here.
  void plan(const std::vector<glm::vec2>& holds, glm::vec2 goal);
  // Points to keep away from (the opponent's hands while carrying the ball): a hold within
  // `radius` of one costs up to `penalty` more to move to. Applies from the next plan on.
  void setHazards(const std::vector<glm::vec2>& points, float radius, float penalty);
  // Leaves out the move from a hand on `from` to hold `to` (one that kept failing) from the next
  // plan on; clearBlocked forgets them all (a new level).
  void block(int from, int to);
  void clearBlocked() { m_Blocked.clear(); }
  // Leaves out the reach for the goal from a hand on `hold` (one that kept failing, say a dunk
  // the figure cannot bend to from there) from the next plan on; clearFinishBlocks forgets them
  // (a new goal).
  void blockFinish(int hold);
  void clearFinishBlocks() { m_FinishBlocked.clear(); }
  bool isFinishBlocked(int hold) const;
  bool isBlocked(int from, int to) const;
  // Cost of the best route from a hand on `hold` to the goal (moves and distance).
  float costFrom(int hold) const;
  // The hold a hand at `p` stands on: the nearest within `within`, else -1.
  int holdAt(glm::vec2 p, float within) const;

  // The next move for a figure whose hands are on `handHolds` (-1: the hand holds nothing).
  // `mustReach` >= 0 names the hand that has to make the last move to the goal (the one that
  // holds the ball); -1 lets either. None when no hand holds (a fall: see nearestHold).
  // `handPositions`, when given, tells which hand is nearest to the goal.
  std::optional<Move> next(const std::vector<int>& handHolds, int mustReach = -1,
                           const std::vector<glm::vec2>* handPositions = nullptr) const;
  // The hold nearest to `p`, -1 without holds.
  int nearestHold(glm::vec2 p) const;
  // True when a hand on `hold` lets the other hand reach the goal.
  bool reachesGoal(int hold) const;

 private:
  Settings m_Settings;
  std::vector<glm::vec2> m_Holds;
  glm::vec2 m_Goal{0.0f};
  std::vector<float> m_Cost;
  std::vector<bool> m_Done;  // scratch of plan
  std::vector<std::pair<int, int>> m_Blocked;
  std::vector<int> m_FinishBlocked;
  std::vector<glm::vec2> m_Hazards;
  float m_HazardRadius = 0;
  float m_HazardPenalty = 0;
  // The best hold to move to from a hand on `a` and the cost of that route; with `swapping`,
  // holds in reach of the goal come first; `skip` is left out too.
  std::pair<int, float> bestStep(int a, bool swapping, int skip = -1) const;
  // True when, from a hand on `hold`, reaching the goal itself beats any further hold.
  bool finishesFrom(int hold) const;
  // True when a reach for the goal from a hand on `hold` may work.
  bool withinLastReach(int hold) const;
  bool m_GoalNearAHold = false;
  // The extra cost of moving a hand to hold i.
  float hazard(size_t i) const;
  // The part of each cost that is the last reach from the hold itself.
  std::vector<float> m_Finish;
};

}  // namespace game
