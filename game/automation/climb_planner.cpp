#include "game/automation/climb_planner.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

void ClimbPlanner::plan(const std::vector<glm::vec2>& holds, glm::vec2 goal) {
  m_Holds.assign(holds.begin(), holds.end());  // the lists keep their room from plan to plan
  m_Goal = goal;
  const size_t n = m_Holds.size();
  // Dijkstra from the goal: a hold's cost is its own last reach, or a move to a neighbour plus
  // that neighbour's cost. A handful of holds per level, so the quadratic scan is plenty.
  m_Cost.assign(n, kInf);
  std::vector<bool>& done = m_Done;
  done.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const float d = glm::distance(m_Holds[i], m_Goal);
    m_Cost[i] = d <= m_Settings.goalReach
                    ? d
                    : m_Settings.goalReach + m_Settings.leftOverFactor * (d - m_Settings.goalReach);
    if (isFinishBlocked(static_cast<int>(i))) m_Cost[i] = kInf;
  }
  m_Finish.assign(m_Cost.begin(), m_Cost.end());
  m_GoalNearAHold = false;
  for (size_t i = 0; i < n; ++i)
    m_GoalNearAHold |= glm::distance(m_Holds[i], m_Goal) <= m_Settings.lastReach;
  for (size_t round = 0; round < n; ++round) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i)
      if (!done[i] && (best == n || m_Cost[i] < m_Cost[best])) best = i;
    if (best == n) break;
    done[best] = true;
    for (size_t i = 0; i < n; ++i) {
      if (done[i]) continue;
      const float edge = glm::distance(m_Holds[i], m_Holds[best]);
      if (edge > m_Settings.reach || isBlocked(static_cast<int>(i), static_cast<int>(best)))
        continue;
      const float via = m_Cost[best] + edge + m_Settings.moveCost + hazard(best);
      if (via < m_Cost[i]) m_Cost[i] = via;
    }
  }
}

void ClimbPlanner::setHazards(const std::vector<glm::vec2>& points, float radius, float penalty) {
  m_Hazards.assign(points.begin(), points.end());  // into the room it has
  m_HazardRadius = radius;
  m_HazardPenalty = penalty;
}

float ClimbPlanner::hazard(size_t i) const {
  float extra = 0;
  if (m_HazardRadius <= 0) return extra;
  for (const glm::vec2& p : m_Hazards) {
    const float d = glm::distance(p, m_Holds[i]);
    if (d < m_HazardRadius) extra += m_HazardPenalty * (1.0f - d / m_HazardRadius);
  }
  return extra;
}

void ClimbPlanner::block(int from, int to) {
  if (!isBlocked(from, to)) m_Blocked.emplace_back(from, to);
}

bool ClimbPlanner::isBlocked(int from, int to) const {
  return std::find(m_Blocked.begin(), m_Blocked.end(), std::make_pair(from, to)) != m_Blocked.end();
}

float ClimbPlanner::costFrom(int hold) const {
  if (hold < 0 || static_cast<size_t>(hold) >= m_Cost.size()) return kInf;
  return m_Cost[static_cast<size_t>(hold)];
}

int ClimbPlanner::holdAt(glm::vec2 p, float within) const {
  const int i = nearestHold(p);
  if (i < 0 || glm::distance(m_Holds[static_cast<size_t>(i)], p) > within) return -1;
  return i;
}

int ClimbPlanner::nearestHold(glm::vec2 p) const {
  int best = -1;
  float bestD = kInf;
  for (size_t i = 0; i < m_Holds.size(); ++i) {
    const float d = glm::distance(m_Holds[i], p);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool ClimbPlanner::reachesGoal(int hold) const {
  if (hold < 0 || static_cast<size_t>(hold) >= m_Holds.size() || isFinishBlocked(hold))
    return false;
  return glm::distance(m_Holds[static_cast<size_t>(hold)], m_Goal) <= m_Settings.goalReach;
}

std::pair<int, float> ClimbPlanner::bestStep(int a, bool swapping, int skip) const {
  const glm::vec2 at = m_Holds[static_cast<size_t>(a)];
  int best = -1;
  float bestVia = kInf;
  for (size_t i = 0; i < m_Holds.size(); ++i) {
    if (static_cast<int>(i) == a || static_cast<int>(i) == skip) continue;
    const float edge = glm::distance(m_Holds[i], at);
    if (edge > m_Settings.reach || isBlocked(a, static_cast<int>(i))) continue;
    float via = m_Cost[i] + edge + m_Settings.moveCost + hazard(i);
    if (swapping && !reachesGoal(static_cast<int>(i))) via += 1000.0f;
    if (via < bestVia) {
      bestVia = via;
      best = static_cast<int>(i);
    }
  }
  return {best, bestVia};
}

bool ClimbPlanner::withinLastReach(int hold) const {
  if (isFinishBlocked(hold)) return false;
  return !m_GoalNearAHold ||
         glm::distance(m_Holds[static_cast<size_t>(hold)], m_Goal) <= m_Settings.lastReach;
}

void ClimbPlanner::blockFinish(int hold) {
  if (!isFinishBlocked(hold)) m_FinishBlocked.push_back(hold);
}

bool ClimbPlanner::isFinishBlocked(int hold) const {
  return std::find(m_FinishBlocked.begin(), m_FinishBlocked.end(), hold) != m_FinishBlocked.end();
}

bool ClimbPlanner::finishesFrom(int hold) const {
  if (hold < 0 || static_cast<size_t>(hold) >= m_Holds.size()) return false;
  const auto [best, via] = bestStep(hold, false);
  if (!withinLastReach(hold)) return false;
  return best < 0 || m_Finish[static_cast<size_t>(hold)] <= via;
}

std::optional<ClimbPlanner::Move> ClimbPlanner::next(
    const std::vector<int>& handHolds, int mustReach,
    const std::vector<glm::vec2>* handPositions) const {
  const int hands = static_cast<int>(handHolds.size());
  auto holdOf = [&](int h) { return handHolds[static_cast<size_t>(h)]; };
  // When the goal can be reached at once, the hand nearest to it goes while another holds: the
  // quickest way to a ball both sides race for.
  if (mustReach < 0 && hands == 2) {
    int best = -1;
    float bestD = kInf;
    for (int m = 0; m < hands; ++m) {
      const int a = holdOf(1 - m);
      if (a < 0 || !finishesFrom(a)) continue;
      float d =
          holdOf(m) < 0 ? 0.0f : glm::distance(m_Holds[static_cast<size_t>(holdOf(m))], m_Goal);
      if (handPositions && static_cast<size_t>(m) < handPositions->size())
        d = glm::distance((*handPositions)[static_cast<size_t>(m)], m_Goal);
      if (d < bestD) {
        bestD = d;
        best = m;
      }
    }
    if (best >= 0) return Move{best, -1};
  }
  // The anchor is the holding hand with the cheapest route; the other hand moves.
  int anchor = -1;
  for (int h = 0; h < hands; ++h) {
    if (holdOf(h) < 0) continue;
    if (anchor < 0 || costFrom(holdOf(h)) < costFrom(holdOf(anchor))) anchor = h;
  }
  if (anchor < 0) return std::nullopt;
  // The hand that must make the last move only moves when the other one can hold for it.
  if (mustReach >= 0 && mustReach < hands && mustReach == anchor) {
    for (int h = 0; h < hands; ++h)
      if (h != mustReach && reachesGoal(holdOf(h))) anchor = h;
  }
  int mover = -1;
  for (int h = 0; h < hands; ++h)
    if (h != anchor) {
      mover = h;
      break;
    }
  if (mover < 0) return std::nullopt;
  const int a = holdOf(anchor);
  const bool moverMayFinish = mustReach < 0 || mustReach == mover;
  // With a hand that must finish held by the anchor, prefer a hold from which the goal is in
  // reach, so the hands can swap.
  // The mover's own hold is no move at all.
  const auto [best, bestVia] = bestStep(a, !moverMayFinish && reachesGoal(a), holdOf(mover));
  if (moverMayFinish && withinLastReach(a) &&
      (best < 0 || m_Finish[static_cast<size_t>(a)] <= bestVia))
    return Move{mover, -1};
  if (best < 0) return std::nullopt;
  return Move{mover, best};
}

}  // namespace game
