#pragma once

namespace game {

// How a climbing figure is simulated: every physics setting of its parts in one place, so a
// raw-physics mirror of the figure (bench/) can read the same values. The masses, the hand
// forces and the springs are the game's tuning and live in the content and the configuration;
// these only decide how the solver treats the parts under them. docs/physics.md has the
// measurements behind each value: with these every joint stays within 0.05 under any input and
// no part sinks into the wall's face.
class MainBodyPart;

class FigurePhysics {
 public:
  // Equal physics sub-steps of each fixed step while a figure is in the world.
  static constexpr int kSubsteps = 4;
  // Solver passes for each ragdoll joint per sub-step; 0 keeps the world's count. The world's
  // contacts get as many (never fewer than another scene asked for): with 10, the joints were
  // solved alone in the last 20 passes and pushed parts lying against the wall into its face.
  static constexpr int kJointIterations = 30;
  // Multiplier of each part's inertia (1: as its collider gives it). Heavier arms (x5) held the
  // joints a little better but could no longer swing a hand up to the next hold in time.
  static constexpr float kInertiaScale = 1.0f;
  // A cap on each part's spin, rad/s; 0 for none.
  static constexpr float kMaxAngularVelocity = 7.0f;
  // A joint opened wider than this after a sub-step is closed by moving the part onto its
  // parent; 0 leaves every gap to the solver.
  static constexpr float kJointProjection = 0.04f;
  // Whether that projection starts at a holding hand instead of the top of the figure. Fewer
  // sub-steps need it (from the top, a hand is pulled off its hold); with 4 it changed how the
  // opponent and the chest move enough to fail the play tests, so it is off.
  static constexpr bool kProjectFromHold = false;
  // How far the player's chest may lean over in the wall plane, degrees from upright: a pull
  // far beyond the arm's reach swings the figure round the holding hand and would turn it
  // upside down. The limit is met softly, a little per sub-step, so it overshoots by up to
  // about 40 degrees.
  static constexpr float kMaxChestTilt = 80.0f;
  // A part moving farther than this in one sub-step is swept against the static colliders
  // (the wall's face, the floor) and stopped at them; 0 for none.
  static constexpr float kStaticSweep = 0.03f;
  // Whether the parts are also turned out of the static boxes they sank into, about their
  // joint, with the sweep instead of Bullet's continuous collision. Fewer sub-steps need it
  // (at 1 the solver lets whole figures sink 0.6 into the face); at 4 the wall holds without
  // it, and with it the levels played differently (hazards hit the bot far more often on
  // level 6), so it is off.
  static constexpr bool kKeepOutOfStatic = false;

  // Sets the world's sub-steps (never fewer than another scene asked for) and every part's
  // body and joint settings.
  static void apply(MainBodyPart& figure);
};

}  // namespace game
