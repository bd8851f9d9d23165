// The bot's route over the holds: which hand moves to which hold, toward a goal point.
#include <gtest/gtest.h>

#include "game/automation/climb_planner.h"

using namespace game;

namespace {

// Two start holds and a column alternating left and right, as the climbing levels lay them out.
std::vector<glm::vec2> column() {
  return {{-0.7f, 9.0f},  {0.6f, 8.9f},  {-0.5f, 10.4f}, {0.5f, 11.8f},
          {-0.5f, 13.2f}, {0.5f, 14.6f}, {0.0f, 16.0f}};
}

TEST(ClimbPlanner, TheLowerHandGoesToTheNextHoldUpTheColumn) {
  ClimbPlanner p;
  p.plan(column(), {0.0f, 16.0f});
  struct Case {
    std::vector<int> hands;
    int hand, hold;
  };
  const Case cases[] = {
      {{0, 1}, 1, 2},  // both start holds: the right hand (farther from the goal) reaches up
      {{0, 2}, 0, 3},  // then the left one passes it
      {{3, 2}, 1, 4},  {{3, -1}, 1, 4},  // a free hand reaches from the holding one
      {{-1, 4}, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hands on " << c.hands[0] << ", " << c.hands[1]);
    auto m = p.next(c.hands);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->hand, c.hand);
    EXPECT_EQ(m->hold, c.hold);
  }
  // Every step of the route gets cheaper toward the goal.
  for (int i = 2; i + 1 < 7; ++i) EXPECT_GT(p.costFrom(i), p.costFrom(i + 1));
}

TEST(ClimbPlanner, AGoalInReachOfTheAnchorIsReachedDirectly) {
  ClimbPlanner p;
  p.plan(column(), {0.9f, 15.6f});  // a ball beside the top: in reach from hold 5
  auto m = p.next({5, 4});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hand, 1);
  EXPECT_EQ(m->hold, -1);
}

TEST(ClimbPlanner, TheHandNearestABallInReachRacesForIt) {
  // Start holds of a competition level with the ball between the two figures.
  const std::vector<glm::vec2> holds = {{-3.2f, 9.0f}, {-1.9f, 8.9f}, {-2.6f, 10.2f}};
  ClimbPlanner p;
  p.plan(holds, {0.0f, 9.7f});
  // Only the inner hold has the ball in reach, so the outer hand goes while the inner one holds...
  auto m = p.next({0, 1});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hand, 0);
  EXPECT_EQ(m->hold, -1);
  // ...but with both holds in reach, the hand nearer to the ball goes, by where the hands are.
  p.plan(holds, {-2.2f, 10.6f});
  const std::vector<glm::vec2> near1 = {{-3.2f, 9.0f}, {-1.9f, 8.9f}};
  m = p.next({0, 1}, -1, &near1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hand, 1);
  EXPECT_EQ(m->hold, -1);
  const std::vector<glm::vec2> near0 = {{-1.2f, 10.3f}, {-1.9f, 8.9f}};
  m = p.next({-1, 1}, -1, &near0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hand, 0);
}

TEST(ClimbPlanner, AMoveThatKeptFailingIsLeftOutAndHazardsAreAvoided) {
  ClimbPlanner p;
  p.plan(column(), {0.0f, 16.0f});
  ASSERT_EQ(p.next({0, 1})->hold, 2);
  // The right hand's reach from the left start hold to hold 2 kept failing: it is not asked for
  // again (the route now starts from the other hand).
  p.block(0, 2);
  p.plan(column(), {0.0f, 16.0f});
  const auto m = p.next({0, 1});
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->hand == 1 && m->hold == 2);
  EXPECT_TRUE(p.isBlocked(0, 2));
  EXPECT_FALSE(p.isBlocked(2, 0));
  p.clearBlocked();
  // An opponent's hand beside hold 2 makes the route go round it when another hold serves.
  const std::vector<glm::vec2> holds = {{0.0f, 9.0f}, {-1.0f, 10.5f}, {1.0f, 10.5f}, {0.0f, 12.0f}};
  p.plan(holds, {0.0f, 12.0f});
  const auto plain = p.next({0, -1});
  p.setHazards({holds[static_cast<size_t>(plain->hold)] + glm::vec2(0.3f, 0.0f)}, 2.0f, 6.0f);
  p.plan(holds, {0.0f, 12.0f});
  const auto avoiding = p.next({0, -1});
  ASSERT_TRUE(plain && avoiding);
  EXPECT_NE(plain->hold, avoiding->hold);
}

TEST(ClimbPlanner, AGoalReachThatKeptFailingFromAHoldIsMadeFromAnother) {
  ClimbPlanner p;
  p.plan(column(), {0.9f, 15.6f});  // in reach from holds 5 and 6
  ASSERT_EQ(p.next({5, 4})->hold, -1);
  // The reach from a hand on hold 5 kept running out of time: from there the route goes on to
  // the other hold in reach of the goal first, and reaches from it.
  p.blockFinish(5);
  p.plan(column(), {0.9f, 15.6f});
  EXPECT_FALSE(p.reachesGoal(5));
  auto m = p.next({5, 4});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hold, 6);
  m = p.next({5, 6});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hand, 0);
  EXPECT_EQ(m->hold, -1);
  // A new goal forgets it.
  p.clearFinishBlocks();
  p.plan(column(), {0.9f, 15.6f});
  EXPECT_TRUE(p.reachesGoal(5));
}

TEST(ClimbPlanner, TheHandThatMustFinishIsFreedByASwapFirst) {
  ClimbPlanner p;
  p.plan(column(), {0.9f, 15.6f});
  // Hand 0 holds the ball and the only hold in reach of the goal; hand 1 must take over a hold
  // from which the goal is also in reach, so hand 0 can let go and dunk.
  auto swap = p.next({5, 4}, 0);
  ASSERT_TRUE(swap);
  EXPECT_EQ(swap->hand, 1);
  ASSERT_GE(swap->hold, 0);
  EXPECT_TRUE(p.reachesGoal(swap->hold));
  // With the other hand on such a hold, the ball hand goes.
  auto dunk = p.next({5, swap->hold}, 0);
  ASSERT_TRUE(dunk);
  EXPECT_EQ(dunk->hand, 0);
  EXPECT_EQ(dunk->hold, -1);
}

TEST(ClimbPlanner, OutOfReachGoalsAndFalls) {
  ClimbPlanner p;
  p.plan(column(), {6.0f, 20.0f});  // no hold is near: get as close as the holds allow
  auto m = p.next({4, 5});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hand, 0);
  EXPECT_EQ(m->hold, 6);
  // No hand holds: the planner has no move (the bot then grabs the nearest hold).
  EXPECT_FALSE(p.next({-1, -1}));
  EXPECT_EQ(p.nearestHold({0.4f, 11.0f}), 3);
  EXPECT_EQ(p.holdAt({0.4f, 11.0f}, 0.5f), -1);
  EXPECT_EQ(p.holdAt({0.4f, 11.5f}, 0.5f), 3);
  // A figure on the floor whose every move on kept failing: a reach for a goal far overhead
  // cannot work, so there is no move (the bot then forgives the failures); a goal close by is
  // still reached for.
  const std::vector<glm::vec2> floor = {{-4.6f, 1.2f}, {-3.0f, 1.2f}, {-1.4f, 1.2f},
                                        {-4.6f, 2.7f}, {-3.0f, 2.7f}, {-3.0f, 11.0f}};
  for (int to : {0, 2, 3, 4}) p.block(2, to);
  for (int to : {0, 1, 3, 4}) p.block(1, to);
  p.plan(floor, {-3.0f, 12.5f});
  EXPECT_FALSE(p.next({2, 1}));
  p.plan(floor, {-2.0f, 3.4f});
  m = p.next({2, 1});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->hold, -1);
  // No holds at all.
  ClimbPlanner empty;
  empty.plan({}, {0.0f, 0.0f});
  EXPECT_FALSE(empty.next({-1, -1}));
  EXPECT_EQ(empty.nearestHold({0.0f, 0.0f}), -1);
}

}  // namespace
