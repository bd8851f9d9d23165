#pragma once
// Picks where the follow camera sits at a level's start, as a shift of the view across the
// screen (never a zoom: the finger-to-hand scale stays).
// Everything is measured in world units at the figure's depth, from the centre of the unshifted
// view (x right, y up). A point nearer the camera than the figure moves further on the screen
// when the view moves: each point carries its factor k (its screen offset is (p - shift) * k).
// The plan, most important first:
//   1. the figure stays on the screen: its root between two heights, its body inside the safe
//      area's sides (hard limits);
//   2. each goal (the ball first, then the player's basket) is either clear below the HUD row or
//      wholly off the screen (the off-screen pointer shows the way), never half under the HUD;
//   3. as much of the goals that want to be seen (the ball) as fits is on the screen;
//   4. as much of the opponent as fits is on the screen, below the HUD row;
//   5. the smallest move, a move across counting double: the figure off the screen's middle is
//      the bigger change (and an opponent is what it is for).
// While the figure swings before the start, two moves can take turns at being the smallest;
// the last move stays while it scores as well and costs little more, so the view does not
// swing between them.
// A tall level on a small screen does not show the figure, the ball and the basket at once;
// then the basket waits off the screen.
#include <glm/glm.hpp>

#include <vector>

namespace game {

class FramingPlanner {
 public:
  struct Point {
    glm::vec2 at;  // from the view's centre, at its own depth
    float k = 1.0f;
  };
  // The view at no shift.
  struct View {
    glm::vec2 half{0.0f};   // half the screen's size
    float hudEdge = 0.0f;   // the HUD row's lower edge (y)
    float safeLeft = 0.0f;  // the safe area's sides (x)
    float safeRight = 0.0f;
  };
  struct Goal {
    std::vector<Point> points;
    bool wantShown = false;  // better on the screen than off it
  };
  struct Input {
    View view;
    // The figure's root (its height is limited) and the points its body spans (padded).
    float figureY = 0.0f;
    float lowestY = 0.0f;  // lowest and highest screen heights of the root
    float highestY = 0.0f;
    std::vector<Point> figure;
    std::vector<Goal> goals;      // in order of importance
    std::vector<Point> opponent;  // empty when there is none
    float margin = 0.25f;         // kept between a goal and the HUD row
    float hiddenMargin = 0.05f;   // kept between a goal off the screen and the screen's edge
    float sideMargin = 0.1f;      // kept between a figure and the screen's edges
    bool hasPrevious = false;     // the move planned the frame before
    glm::vec2 previous{0.0f};
  };
  struct Plan {
    glm::vec2 shift{0.0f};
    std::vector<bool> goalClear;   // per goal: clear below the HUD row or off the screen
    std::vector<float> goalShown;  // per goal: the share of it on the screen below the row
    float opponentShown = 0.0f;    // share of the opponent's span on the screen, 0 to 1
  };

  // Room for a plan's intermediate lists, kept by a caller that plans every frame.
  struct Work {
    std::vector<float> xs, ys, score, bestScore;
    Plan best, candidate;
  };
  static Plan plan(const Input& in);
  // The same plan, made in `work` (valid until its next use) without touching the heap once
  // the work has grown to the input's size.
  static const Plan& plan(const Input& in, Work& work);
  // What a move costs: its squared length with the part across doubled.
  static float cost(glm::vec2 shift) { return 4.0f * shift.x * shift.x + shift.y * shift.y; }
  // Whether a goal is clear below the HUD row, or wholly off the screen, at a shift.
  static bool isClear(const std::vector<Point>& goal, const View& view, float margin,
                      float hiddenMargin, glm::vec2 shift);
  // The share (0 to 1) of a span of points that lies on the screen below the HUD row at a shift.
  static float shownShare(const std::vector<Point>& points, const View& view, float margin,
                          glm::vec2 shift);
};

}  // namespace game
