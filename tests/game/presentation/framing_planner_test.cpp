// The start framing's choices on small made-up views: a phone-like view 8 units wide and 15
// high with a HUD row along its top, a figure in the middle, and goals and an opponent placed
// to test one rule at a time.
#include <gtest/gtest.h>

#include <optional>

#include "game/presentation/framing_planner.h"

using namespace game;

namespace {

using Points = std::vector<FramingPlanner::Point>;

// A box as its four corners, all at the factor k (1: the figure's depth).
Points box(float cx, float cy, float hw, float hh, float k = 1.0f) {
  return {{{cx - hw, cy - hh}, k},
          {{cx + hw, cy - hh}, k},
          {{cx - hw, cy + hh}, k},
          {{cx + hw, cy + hh}, k}};
}

FramingPlanner::Input phone() {
  FramingPlanner::Input in;
  in.view.half = {4.0f, 7.5f};
  in.view.hudEdge = 6.2f;  // the HUD row takes the top 1.3 units
  in.view.safeLeft = -4.0f;
  in.view.safeRight = 4.0f;
  in.figureY = -1.0f;
  in.lowestY = -5.4f;  // the root may go 4.4 lower or 3.2 higher on the screen
  in.highestY = 2.2f;
  in.figure = box(0.0f, -1.0f, 1.0f, 1.8f);
  in.margin = 0.25f;
  in.hiddenMargin = 0.05f;
  in.sideMargin = 0.1f;
  return in;
}

FramingPlanner::Goal goal(Points points, bool wantShown) { return {std::move(points), wantShown}; }

struct Case {
  const char* what;
  std::vector<FramingPlanner::Goal> goals;
  Points opponent;
  std::optional<float> figureTo;  // the figure's half width, when not the default
  glm::vec2 shift;
  std::vector<bool> clear;
  float opponentShown;
};

TEST(FramingPlanner, KeepsGoalsOffTheHudRowThenShowsTheBallAndTheOpponentWithTheLeastMove) {
  const Case cases[] = {
      {"all clear already: no move",
       {goal(box(-2, 3, 0.5f, 0.5f), true), goal(box(2.5f, 4, 1, 1.2f), false)},
       {},
       {},
       {0, 0},
       {true, true},
       0},
      // The basket's top (6.5) reaches into the row (6.2 - 0.25): the view rises just enough
      // (0.55), which the figure's limits allow (up to 3.2).
      {"basket half under the row: rise",
       {goal(box(-2, 3, 0.5f, 0.5f), true), goal(box(2.5f, 5.3f, 1, 1.2f), false)},
       {},
       {},
       {0, 0.55f},
       {true, true},
       0},
      // The basket reaches far into the row: clearing it would take a rise of 4.55, more than
      // the figure allows (4.4), so the view falls until its bottom (4.4) passes the screen's
      // top (7.55); the ball (top 0.5) stays below the row. Hiding it right would cost more.
      {"basket too high to clear: hidden above",
       {goal(box(-2, 0, 0.5f, 0.5f), true), goal(box(2.5f, 7.45f, 1, 3.05f), false)},
       {},
       {},
       {0, -3.15f},
       {true, true},
       0},
      // A basket too tall to clear and too wide to hide sideways, hanging low enough over the
      // ball that no fall hides it without the ball going under the row too: the ball comes
      // first.
      {"no room for both: the ball first",
       {goal(box(0, 4.0f, 0.5f, 0.5f), true), goal(box(0, 8.5f, 5, 2.5f), false)},
       {},
       {},
       {0, 0},
       {true, false},
       0},
      // The opponent 5 units to the right shows whole once the view moves 2.1 right.
      {"opponent brought in",
       {goal(box(0, 3, 0.5f, 0.5f), true)},
       box(5, -1, 1, 1.8f),
       {},
       {2.1f, 0},
       {true},
       1},
      // On a view too narrow for both figures the player's own figure keeps to the screen
      // (0.1 from its left edge) and the opponent shows as far as it can.
      {"opponent half in",
       {goal(box(0, 3, 0.5f, 0.5f), true)},
       box(5.8f, -1, 1, 1.8f),
       2.0f,
       {1.9f, 0},
       {true},
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramingPlanner::Input in = phone();
    in.goals = c.goals;
    in.opponent = c.opponent;
    if (c.figureTo) in.figure = box(0, -1, *c.figureTo, 1.8f);
    const FramingPlanner::Plan plan = FramingPlanner::plan(in);
    EXPECT_NEAR(plan.shift.x, c.shift.x, 1e-3f);
    EXPECT_NEAR(plan.shift.y, c.shift.y, 1e-3f);
    EXPECT_EQ(plan.goalClear, c.clear);
    EXPECT_NEAR(plan.opponentShown, c.opponentShown, 1e-3f);
    // Whatever the plan, the figure stays inside the safe sides and its root within its heights.
    for (const FramingPlanner::Point& p : in.figure) {
      EXPECT_GE(p.at.x - plan.shift.x, in.view.safeLeft + in.sideMargin - 1e-3f);
      EXPECT_LE(p.at.x - plan.shift.x, in.view.safeRight - in.sideMargin + 1e-3f);
    }
    EXPECT_GE(in.figureY - plan.shift.y, in.lowestY - 1e-3f);
    EXPECT_LE(in.figureY - plan.shift.y, in.highestY + 1e-3f);
  }
}

// A goal nearer the camera than the figure (k > 1) moves further per unit of move, so it needs
// less of one; and a goal right on a limit after a move counts as past it.
TEST(FramingPlanner, NearerGoalsMoveFurtherAndLimitsAreReachedExactly) {
  FramingPlanner::Input in = phone();
  in.goals = {goal(box(2.5f, 6.6f, 1, 0.6f, 1.25f), false)};  // top 7.2, 1.25 above the row's limit
  const FramingPlanner::Plan plan = FramingPlanner::plan(in);
  EXPECT_NEAR(plan.shift.y, 1.25f / 1.25f, 1e-4f);
  EXPECT_TRUE(plan.goalClear[0]);
  EXPECT_TRUE(
      FramingPlanner::isClear(in.goals[0].points, in.view, in.margin, in.hiddenMargin, plan.shift));
  EXPECT_FALSE(FramingPlanner::isClear(in.goals[0].points, in.view, in.margin, in.hiddenMargin,
                                       plan.shift - glm::vec2(0, 0.01f)));

  // Off each side of the screen counts as clear, partly off does not.
  const FramingPlanner::View& v = in.view;
  struct Where {
    glm::vec2 at;
    bool clear;
  };
  for (const Where& w : {Where{{-5.2f, 7}, true}, Where{{5.2f, 7}, true}, Where{{0, 8.7f}, true},
                         Where{{0, -8.7f}, true}, Where{{-4.5f, 7}, false}, Where{{0, 7.8f}, false},
                         Where{{0, 4.9f}, true}}) {
    SCOPED_TRACE(testing::Message() << w.at.x << "," << w.at.y);
    EXPECT_EQ(FramingPlanner::isClear(box(w.at.x, w.at.y, 1, 1), v, 0.25f, 0.05f, {0, 0}), w.clear);
  }
  // The share on the screen below the row.
  EXPECT_NEAR(FramingPlanner::shownShare(box(4, 0, 1, 1), v, 0.0f, {0, 0}), 0.5f, 1e-4f);
  EXPECT_NEAR(FramingPlanner::shownShare(box(0, 6.2f, 1, 1), v, 0.0f, {0, 0}), 0.5f, 1e-4f);
  EXPECT_NEAR(FramingPlanner::shownShare(box(0, 0, 1, 1), v, 0.0f, {0, 0}), 1.0f, 1e-4f);
  EXPECT_NEAR(FramingPlanner::shownShare(box(9, 0, 1, 1), v, 0.0f, {0, 0}), 0.0f, 1e-4f);
}

// Two moves that cost about the same take turns at being the best while the figure swings; the
// one in use stays as long as it does as well, and gives way once it does worse.
TEST(FramingPlanner, TheMoveInUseStaysWhileItDoesAsWell) {
  FramingPlanner::Input in = phone();
  // A basket reaching into the row on the right: rising 1.85 clears it, moving 0.95 left hides
  // it right (cost 4 x 0.95^2 = 3.61 against 3.42).
  in.goals = {goal(box(4.1f, 6.6f, 1, 1.2f), false)};
  const FramingPlanner::Plan fresh = FramingPlanner::plan(in);
  EXPECT_NEAR(fresh.shift.y, 1.85f, 1e-3f);
  EXPECT_NEAR(fresh.shift.x, 0.0f, 1e-3f);
  in.hasPrevious = true;
  in.previous = {-0.95f, 0.0f};
  ASSERT_TRUE(FramingPlanner::isClear(in.goals[0].points, in.view, in.margin, in.hiddenMargin,
                                      in.previous));
  const FramingPlanner::Plan kept = FramingPlanner::plan(in);
  EXPECT_NEAR(kept.shift.x, -0.95f, 1e-3f);
  EXPECT_NEAR(kept.shift.y, 0.0f, 1e-3f);
  // A move that no longer hides it is dropped.
  in.previous = {-0.5f, 0.0f};
  const FramingPlanner::Plan dropped = FramingPlanner::plan(in);
  EXPECT_NEAR(dropped.shift.y, 1.85f, 1e-3f);
  // And a move that costs far more than the best is dropped even when it does as well.
  in.previous = {-2.5f, 0.0f};
  EXPECT_NEAR(FramingPlanner::plan(in).shift.y, 1.85f, 1e-3f);
}

}  // namespace
