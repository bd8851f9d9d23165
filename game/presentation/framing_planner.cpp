#include "game/presentation/framing_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The shift at which every point has passed `limit` on one axis (a point at `at` sits at
// at - s * k after a shift s). Wanting them all below the limit gives the least such shift (any
// larger one also does); wanting them all above gives the greatest.
float threshold(const std::vector<FramingPlanner::Point>& points, int axis, float limit,
                bool below) {
  float s = below ? -kInf : kInf;
  for (const FramingPlanner::Point& p : points) {
    if (!(p.k > 0.0f)) continue;
    const float t = (p.at[axis] - limit) / p.k;
    s = below ? std::max(s, t) : std::min(s, t);
  }
  return s;
}

float overlapShare(float lo, float hi, float viewLo, float viewHi) {
  if (hi - lo < 1e-4f) return lo >= viewLo - 1e-4f && hi <= viewHi + 1e-4f ? 1.0f : 0.0f;
  return std::clamp((std::min(hi, viewHi) - std::max(lo, viewLo)) / (hi - lo) + 1e-5f, 0.0f, 1.0f);
}

}  // namespace

bool FramingPlanner::isClear(const std::vector<Point>& goal, const View& view, float margin,
                             float hiddenMargin, glm::vec2 shift) {
  if (goal.empty()) return true;
  bool below = true, above = true, under = true, left = true, right = true;
  for (const Point& p : goal) {
    const glm::vec2 q = p.at - shift * p.k;
    // A point right on a limit counts as past it (the planner's moves put points there).
    constexpr float e = 1e-4f;
    below = below && q.y <= view.hudEdge - margin + e;
    above = above && q.y >= view.half.y + hiddenMargin - e;
    under = under && q.y <= -view.half.y - hiddenMargin + e;
    left = left && q.x <= -view.half.x - hiddenMargin + e;
    right = right && q.x >= view.half.x + hiddenMargin - e;
  }
  return below || above || under || left || right;
}

float FramingPlanner::shownShare(const std::vector<Point>& points, const View& view, float margin,
                                 glm::vec2 shift) {
  if (points.empty()) return 0.0f;
  glm::vec2 lo(kInf), hi(-kInf);
  for (const Point& p : points) {
    const glm::vec2 q = p.at - shift * p.k;
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return overlapShare(lo.x, hi.x, -view.half.x + margin, view.half.x - margin) *
         overlapShare(lo.y, hi.y, -view.half.y + margin, view.hudEdge - margin);
}

FramingPlanner::Plan FramingPlanner::plan(const Input& in) {
  Work work;
  return plan(in, work);
}

const FramingPlanner::Plan& FramingPlanner::plan(const Input& in, Work& work) {
  const View& v = in.view;
  // The figure's limits: its root between the two heights, its body inside the safe sides.
  float yLo = in.figureY - in.highestY, yHi = in.figureY - in.lowestY;
  if (yLo > yHi) yLo = yHi = 0.5f * (yLo + yHi);
  float xLo = threshold(in.figure, 0, v.safeRight - in.sideMargin, true);
  float xHi = threshold(in.figure, 0, v.safeLeft + in.sideMargin, false);
  if (!std::isfinite(xLo) || !std::isfinite(xHi)) xLo = xHi = 0.0f;  // no figure: no side move
  if (xLo > xHi) xLo = xHi = 0.5f * (xLo + xHi);  // wider than the safe area: centred

  // Candidate moves per axis: none, the limits, and every shift at which a goal or the
  // opponent changes state. The best move lies on one of them.
  std::vector<float>& xs = work.xs;
  std::vector<float>& ys = work.ys;
  xs.assign({0.0f, xLo, xHi});
  ys.assign({0.0f, yLo, yHi});
  auto add = [](std::vector<float>& to, float s) {
    if (std::isfinite(s)) to.push_back(s);
  };
  const float hm = in.hiddenMargin, sm = in.sideMargin;
  for (const Goal& goal : in.goals) {
    const std::vector<Point>& g = goal.points;
    add(ys, threshold(g, 1, v.hudEdge - in.margin, true));  // clear below the row from here up
    add(ys, threshold(g, 1, v.half.y + hm, false));         // hidden above up to here
    add(ys, threshold(g, 1, -v.half.y - hm, true));         // hidden below from here
    add(xs, threshold(g, 0, v.half.x + hm, false));         // hidden right up to here
    add(xs, threshold(g, 0, -v.half.x - hm, true));         // hidden left from here
    if (goal.wantShown) {  // where each side of it comes onto the screen
      add(xs, threshold(g, 0, v.half.x - sm, true));
      add(xs, threshold(g, 0, -v.half.x + sm, false));
      add(ys, threshold(g, 1, -v.half.y + sm, false));
    }
  }
  if (!in.opponent.empty()) {  // where each side of it comes onto the screen
    add(xs, threshold(in.opponent, 0, v.half.x - sm, true));
    add(xs, threshold(in.opponent, 0, -v.half.x + sm, false));
    add(ys, threshold(in.opponent, 1, v.hudEdge - sm, true));
    add(ys, threshold(in.opponent, 1, -v.half.y + sm, false));
  }
  for (float& x : xs) x = std::clamp(x, xLo, xHi);
  for (float& y : ys) y = std::clamp(y, yLo, yHi);

  // Scores compared in order of importance: the goals kept clear (the first goal first), the
  // shares shown of the goals that want it, the opponent's share; then the smaller move.
  auto score = [&](glm::vec2 s, Plan& plan, std::vector<float>& out) {
    plan.shift = s;
    plan.goalClear.clear();
    plan.goalShown.clear();
    out.clear();
    for (const Goal& goal : in.goals) {
      plan.goalClear.push_back(isClear(goal.points, v, in.margin, hm, s));
      plan.goalShown.push_back(shownShare(goal.points, v, sm, s));
      out.push_back(plan.goalClear.back() ? 1.0f : 0.0f);
    }
    for (size_t i = 0; i < in.goals.size(); ++i)
      if (in.goals[i].wantShown) out.push_back(plan.goalShown[i]);
    plan.opponentShown = in.opponent.empty() ? 0.0f : shownShare(in.opponent, v, sm, s);
    out.push_back(plan.opponentShown);
  };
  // +1 when a is better, -1 when worse, 0 when as good.
  auto compare = [](const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] > b[i] + 1e-4f) return 1;
      if (a[i] < b[i] - 1e-4f) return -1;
    }
    return 0;
  };

  // The work's vectors keep their room from call to call: a plan each frame costs no heap.
  Plan& best = work.best;
  Plan& plan = work.candidate;
  std::vector<float>& bestScore = work.bestScore;
  std::vector<float>& s = work.score;
  bestScore.clear();  // the first candidate always becomes the best
  float bestCost = kInf;
  for (float y : ys) {
    for (float x : xs) {
      score({x, y}, plan, s);
      const float c = cost({x, y});
      const int order = bestScore.empty() ? 1 : compare(s, bestScore);
      if (order > 0 || (order == 0 && c < bestCost - 1e-6f)) {
        std::swap(best, plan);
        std::swap(bestScore, s);
        bestCost = c;
      }
    }
  }
  if (in.hasPrevious) {
    const glm::vec2 p(std::clamp(in.previous.x, xLo, xHi), std::clamp(in.previous.y, yLo, yHi));
    score(p, plan, s);
    if (compare(s, bestScore) >= 0 && cost(p) <= bestCost * 1.25f + 0.25f) std::swap(best, plan);
  }
  return best;
}

}  // namespace game
