#include <gtest/gtest.h>

#include "game/ball/basket.h"
#include "game/core/level.h"
#include "tests/game/enemy/enemy_fixture.h"

using namespace game;

using namespace enemytest;

namespace {

class StateMachineTest : public EnemyTest {
 protected:
  std::vector<std::string> stateEvents() {
    std::vector<std::string> out;
    for (auto& e : takeEvents())
      if (e.rfind("enemyState", 0) == 0) out.push_back(e);
    return out;
  }
  // The opponent's hand i held at p.
  void holdAt(int i, glm::vec3 p) {
    place(hand(i), p);
    stick(hand(i));
  }
  // The arena's opponent chases the ball with hand 1, free where the pull toward the ball
  // leaves it: no hold near, so it stalls (the figure is frozen).
  ChasingBallState* chaseWithNoHoldInReach() {
    arena();
    startLevel();
    holdAt(0, {-1, 5, 0});
    m_Steering->setStickablePart(hand(1));
    hand(1)->UnStick();
    place(hand(1), {-2.6f, 4.0f, 0});
    return state<ChasingBallState>();
  }
};

TEST_F(StateMachineTest, TheLevelStartEnablesTheFirstStateAndPicksAFreeHand) {
  arena();
  for (const auto& ref : m_Machine->states()) EXPECT_FALSE(ref->enabled()) << ref->type().name;
  EXPECT_EQ(m_Machine->states().size(), 5u);
  stick(hand(0));
  stick(hand(1));
  takeEvents();
  startLevel();
  EXPECT_EQ(currentName(), "ChasingBallState");
  EXPECT_EQ(stateEvents(), (std::vector<std::string>{"enemyState(ChasingBallState)"}));
  StickablePart* active = m_Steering->StickablePart();
  ASSERT_TRUE(active);
  EXPECT_FALSE(active->IsSticked());
  EXPECT_EQ(m_Steering->DesiredPosition(), ball->transform().position());
  EXPECT_EQ(state<ChasingBallState>()->followTarget(), &ball->transform());
}

TEST_F(StateMachineTest, TheTypicalCycleFromBallToDunkAndBack) {
  arena();
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  auto* chasing = state<ChasingBallState>();
  // A take by an own hand: the gathering point becomes the target, the state stays.
  grabbing(1)->onTaken.raise();
  EXPECT_EQ(chasing->followTarget(), m_HelperOf->HandsPoint());
  EXPECT_TRUE(chasing->m_IsMovedToThrow());
  EXPECT_EQ(currentName(), "ChasingBallState");

  // Arriving stuck at the gathering point starts the preparation; the hand farthest from it
  // climbs.
  m_Steering->setStickablePart(hand(0));
  holdAt(0, {0, 8, 0});
  place(hand(1), {1, 5, 0});
  takeEvents();
  StateProbe::update(chasing);
  EXPECT_EQ(currentName(), "PreparingForThrowState");
  EXPECT_EQ(m_Steering->StickablePart(), hand(1));
  EXPECT_FALSE(hand(1)->IsSticked());
  EXPECT_EQ(m_Steering->DesiredPosition(), glm::vec3(0, 8, 0));

  // Its arrival starts the throw; without a ball in hand the active hand stays.
  holdAt(1, {0, 8, 0});
  StateProbe::update(current());
  EXPECT_EQ(currentName(), "ThrowingState");
  EXPECT_EQ(m_Steering->StickablePart(), hand(1));

  // Within 1.75 of the throw point, free, the dunk starts in the same frame.
  hand(1)->UnStick();
  place(hand(1), glm::vec3(3, 10, 0) + glm::vec3(0, -1.75f, 0));
  StateProbe::update(current());
  EXPECT_EQ(currentName(), "DunkingState");
  EXPECT_EQ(stateEvents(),
            (std::vector<std::string>{"enemyState(PreparingForThrowState)",
                                      "enemyState(ThrowingState)", "enemyState(DunkingState)"}));
  // The dunk pushes at the dunk point from the next frame on.
  StateProbe::update(current());
  EXPECT_EQ(m_Steering->DesiredPosition(), glm::vec3(4, 11, 0));

  // The ball leaves the hand: back to chasing the ball.
  grabbing(1)->onReleasedBall.raise();
  EXPECT_EQ(currentName(), "ChasingBallState");
  EXPECT_EQ(chasing->followTarget(), &ball->transform());
}

TEST_F(StateMachineTest, ThrowingSteersTheHandThatCarriesTheBall) {
  arena();
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  m_Steering->setStickablePart(hand(0));
  // The ball next to the right hand: its grabbing hand takes it in the next frame.
  ball->Rigidbody()->setPosition(hand(1)->transform().position() + glm::vec3(0, -0.2f, 0));
  frames(3);
  ASSERT_TRUE(grabbing(1)->IsBallInHand());
  EXPECT_EQ(state<ChasingBallState>()->followTarget(), m_HelperOf->HandsPoint());
  StateHandlerProbe::changeState(m_Machine, &ThrowingState::staticType());
  EXPECT_EQ(m_Steering->StickablePart(), hand(1));
  EXPECT_FALSE(hand(1)->IsSticked());
  EXPECT_EQ(m_Steering->DesiredPosition(), glm::vec3(3, 10, 0));
}

TEST_F(StateMachineTest, ReleasesAndTakesOutsideChasing) {
  const std::vector<const engine::TypeInfo*> others = {
      &IdleState::staticType(), &PreparingForThrowState::staticType(), &ThrowingState::staticType(),
      &DunkingState::staticType()};
  arena();
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  for (const engine::TypeInfo* t : others) {
    SCOPED_TRACE(t->name);
    StateHandlerProbe::changeState(m_Machine, t);
    ASSERT_EQ(currentName(), t->name);
    grabbing(0)->onTaken.raise();
    EXPECT_EQ(currentName(), t->name);
    grabbing(0)->onReleasedBall.raise();
    EXPECT_EQ(currentName(), "ChasingBallState");
    EXPECT_EQ(state<ChasingBallState>()->followTarget(), &ball->transform());
  }
}

TEST_F(StateMachineTest, AfterAnArrivalOrAReleaseTheFollowChanceChoosesBallOrDefence) {
  arena();
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  auto* chasing = state<ChasingBallState>();
  const std::set<engine::Transform*> anchors = {anchorOf("Defence_0"), anchorOf("Defence_1")};
  for (int round = 0; round < 10; ++round) {
    StateProbe::setFollowChance(chasing, 0);
    grabbing(0)->onReleasedBall.raise();
    EXPECT_EQ(chasing->followTarget(), &ball->transform());
    StateProbe::setFollowChance(chasing, 100);
    grabbing(0)->onReleasedBall.raise();
    EXPECT_TRUE(anchors.count(chasing->followTarget()));
  }
  // An arrival at the target (stuck, within 1.75) decides anew as well.
  StateProbe::setFollowChance(chasing, 0);
  m_Steering->setStickablePart(hand(0));
  holdAt(0, chasing->followTarget()->position() + glm::vec3(0, -0.5f, 0));
  StateProbe::update(chasing);
  EXPECT_EQ(chasing->followTarget(), &ball->transform());
  EXPECT_EQ(currentName(), "ChasingBallState");
}

TEST_F(StateMachineTest, AScoreWhileChasingSendsTheOpponentBackToTheBall) {
  arena();
  startLevel();
  auto* chasing = state<ChasingBallState>();
  for (ePlayerType side : {ePlayerType::Player, ePlayerType::Enemy}) {
    grabbing(0)->onTaken.raise();
    ASSERT_EQ(chasing->followTarget(), m_HelperOf->HandsPoint());
    Basket::onScored.raise(side);
    EXPECT_EQ(chasing->followTarget(), &ball->transform());
  }
  // Not listening once another state runs.
  StateHandlerProbe::changeState(m_Machine, &DunkingState::staticType());
  Basket::onScored.raise(ePlayerType::Enemy);
  EXPECT_EQ(currentName(), "DunkingState");
}

TEST_F(StateMachineTest, AnIdleFirstStateNeverMovesUntilABallIsLost) {
  ArenaOptions o;
  o.states = {"IdleState", "ChasingBallState", "PreparingForThrowState", "ThrowingState",
              "DunkingState"};
  arena(o);
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  EXPECT_EQ(currentName(), "IdleState");
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
  for (int i = 0; i < 30; ++i) StateProbe::update(current());
  EXPECT_TRUE(hand(0)->IsSticked() && hand(1)->IsSticked());
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
  grabbing(1)->onReleasedBall.raise();
  EXPECT_EQ(currentName(), "ChasingBallState");
  EXPECT_TRUE(m_Steering->StickablePart());
}

TEST_F(StateMachineTest, TheEndOfTheGameStopsTheMachineUntilTheNextLevelStart) {
  arena();
  startLevel();
  auto* chasing = state<ChasingBallState>();
  takeEvents();
  level()->GameFinished(ePlayerType::Enemy);
  EXPECT_EQ(current(), nullptr);
  EXPECT_FALSE(chasing->enabled());
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
  EXPECT_EQ(stateEvents(), (std::vector<std::string>{"enemyState"}));
  // Its hands no longer reach the machine.
  grabbing(0)->onReleasedBall.raise();
  EXPECT_EQ(current(), nullptr);
  startLevel();
  EXPECT_EQ(currentName(), "ChasingBallState");
}

// No reaction time: the level's start enables the first state at once, and its start rule sets a
// hand going. A fair race for the first ball is the level's to make (the ball's place).
TEST_F(StateMachineTest, TheFirstStateStartsWithTheLevel) {
  arena();
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  EXPECT_EQ(currentName(), "ChasingBallState");
  ASSERT_TRUE(m_Steering->StickablePart());
  EXPECT_FALSE(m_Steering->StickablePart()->IsSticked());
}

// The arena's figure is frozen, so a hand that finds no hold stalls: the spine (0, 5.5) stays
// put. Each stall heads the hand for the reachable hold nearest the target that no hand holds and
// that was not tried yet; once every one was tried the round starts over. The figure never lets
// go of its holds: holding nothing, it would get no pull at all and lie where it fell.
TEST_F(StateMachineTest, AStalledChaseTakesDetoursToReachableHoldsInTurn) {
  auto* chasing = chaseWithNoHoldInReach();
  takeEvents();
  seconds(StateBase::kStallSeconds - 0.2);
  EXPECT_EQ(chasing->stalls(), 0);
  EXPECT_EQ(chasing->detour(), nullptr);
  seconds(0.3);
  // Within reach (3) of the spine: HoldR (1, 5) and HoldHands (0, 8); HoldL is held; the defence
  // holds are 4 away. HoldR is nearer the ball.
  EXPECT_EQ(chasing->stalls(), 1);
  ASSERT_TRUE(chasing->detour());
  EXPECT_EQ(chasing->detour()->gameObject()->name(), "HoldR");
  EXPECT_EQ(m_Steering->DesiredPosition(), glm::vec3(1, 5, 0));
  EXPECT_EQ(m_Steering->StickablePart(), hand(1));
  EXPECT_TRUE(hand(0)->IsSticked());
  seconds(StateBase::kStallSeconds);
  ASSERT_TRUE(chasing->detour());
  EXPECT_EQ(chasing->detour()->gameObject()->name(), "HoldHands");
  EXPECT_EQ(chasing->stalls(), 2);
  seconds(StateBase::kStallSeconds);
  ASSERT_TRUE(chasing->detour());
  EXPECT_EQ(chasing->detour()->gameObject()->name(), "HoldR");
  EXPECT_EQ(chasing->stalls(), 3);
  EXPECT_TRUE(hand(0)->IsSticked());
  EXPECT_EQ(currentName(), "ChasingBallState");
  std::vector<std::string> stalls;
  for (const auto& e : takeEvents())
    if (e.rfind("enemyStalled", 0) == 0 || e.rfind("enemyLetGo", 0) == 0) stalls.push_back(e);
  EXPECT_EQ(stalls, (std::vector<std::string>{"enemyStalled(ChasingBallState)",
                                              "enemyStalled(ChasingBallState)",
                                              "enemyStalled(ChasingBallState)"}));
}

TEST_F(StateMachineTest, ADetourEndsAtTheFirstHoldTakenAndANewTargetForgetsTheStalls) {
  auto* chasing = chaseWithNoHoldInReach();
  seconds(StateBase::kStallSeconds + 0.1);
  ASSERT_TRUE(chasing->detour());
  // The hand gets to the detour hold and takes it: the target is the ball again, and the hand
  // that stuck far from it hands the move to the other hand.
  place(hand(1), {1, 5, 0});
  StateProbe::setTimer(chasing, 0.0f);
  EnemyMovingHandlerProbe::setClamped(m_Steering, glm::vec3(1, 5, 0));
  StateProbe::update(chasing);
  EXPECT_TRUE(hand(1)->IsSticked());
  EXPECT_EQ(chasing->detour(), nullptr);
  EXPECT_EQ(chasing->stalls(), 1);
  EXPECT_EQ(m_Steering->DesiredPosition(), ball->transform().position());
  EXPECT_EQ(m_Steering->StickablePart(), hand(0));
  // A take makes the gathering point the target: a new way, no stalls counted.
  grabbing(0)->onTaken.raise();
  StateProbe::update(chasing);
  EXPECT_EQ(chasing->stalls(), 0);
}

// A figure wedged in one place (between a hold by the ball, which the other side holds out of
// reach, and one by a defence point) arrives at each in turn; that must not forget its stalls, or
// it never takes a detour. Once the figure has moved, an arrival or a new target does.
TEST_F(StateMachineTest, ArrivalsAndNewTargetsInTheStallsPlaceKeepItsStalls) {
  auto* chasing = chaseWithNoHoldInReach();
  seconds(StateBase::kStallSeconds + 0.1);
  ASSERT_EQ(chasing->stalls(), 1);
  StateProbe::setFollowChance(chasing, 100);
  StateProbe::arrive(chasing);
  ASSERT_NE(chasing->followTarget(), &ball->transform());
  StateProbe::update(chasing);
  EXPECT_EQ(chasing->stalls(), 1);
  StateProbe::setFollowChance(chasing, 0);
  StateProbe::arrive(chasing);
  EXPECT_EQ(chasing->followTarget(), &ball->transform());
  StateProbe::update(chasing);
  EXPECT_EQ(chasing->stalls(), 1);
  // Moved on: the next arrival starts a new watch.
  engine::Transform& root = m_Steering->MainBodyPart()->transform();
  root.setPosition(root.position() + glm::vec3(0, StateBase::kStallMove + 0.5f, 0));
  StateProbe::arrive(chasing);
  EXPECT_EQ(chasing->stalls(), 0);
}

// A throw or dunk that stalls (the ball wedged under the rim) goes back to gathering.
TEST_F(StateMachineTest, AStalledThrowOrDunkGathersAgain) {
  for (const engine::TypeInfo* stalled :
       {&ThrowingState::staticType(), &DunkingState::staticType()}) {
    arena();
    holdAt(0, {-1, 5, 0});
    startLevel();
    StateHandlerProbe::changeState(m_Machine, stalled);
    m_Steering->setStickablePart(hand(1));
    place(hand(1), {2.0f, 6.0f, 0});
    takeEvents();
    seconds(StateBase::kStallSeconds + 0.1);
    EXPECT_EQ(currentName(), "PreparingForThrowState") << stalled->name;
    EXPECT_EQ(stateEvents(), (std::vector<std::string>{"enemyState(PreparingForThrowState)"}))
        << stalled->name;
  }
}

TEST_F(StateMachineTest, TheIdleStateNeverStalls) {
  ArenaOptions o;
  o.states = {"IdleState", "ChasingBallState"};
  arena(o);
  holdAt(0, {-1, 5, 0});
  startLevel();
  ASSERT_EQ(currentName(), "IdleState");
  m_Steering->setStickablePart(hand(1));  // even with a hand to move, waiting is what it does
  takeEvents();
  seconds(3 * StateBase::kStallSeconds);
  EXPECT_EQ(currentName(), "IdleState");
  EXPECT_EQ(state<IdleState>()->stalls(), 0);
  EXPECT_TRUE(hand(0)->IsSticked());
}

TEST_F(StateMachineTest, AClassThatIsNoStateIsRefusedAndAMissingStateLeavesNoneEnabled) {
  ArenaOptions o;
  o.states = {"ChasingBallState", "PreparingForThrowState"};
  arena(o);
  startLevel();
  StateHandlerProbe::changeState(m_Machine, &EnemyMovingHandler::staticType());
  EXPECT_TRUE(logged(engine::LogLevel::Error, "State needed to be derived from StateBase"));
  EXPECT_EQ(currentName(), "ChasingBallState");
  StateHandlerProbe::changeState(m_Machine,
                                 &StateBase::staticType());  // abstract: no state is exactly it
  EXPECT_EQ(currentName(), "none");
  EXPECT_EQ(current(), state<ChasingBallState>());
  // Loading the current class again reruns its start steps.
  StateHandlerProbe::changeState(m_Machine, &ChasingBallState::staticType());
  grabbing(0)->onTaken.raise();
  StateHandlerProbe::changeState(m_Machine, &ChasingBallState::staticType());
  EXPECT_EQ(state<ChasingBallState>()->followTarget(), &ball->transform());
  // A state this opponent lacks.
  StateHandlerProbe::changeState(m_Machine, &DunkingState::staticType());
  EXPECT_EQ(currentName(), "none");
  for (int i = 0; i < 5; ++i) frames(1);
  EXPECT_EQ(currentName(), "none");
}

// StickingTimeRange 1 to 1, so every timer is its factor times the state's multiplier.
class StickTimerTest : public StateMachineTest {
 protected:
  void SetUp() override {
    StateMachineTest::SetUp();
    GameConfig::Instance()->GamePlay.Enemy.StickingTimeRange = DataRange<float>(1, 1);
  }
};

TEST_F(StickTimerTest, TheTimerIsHalvedOnlyOnAFastAttackWhileThePlayerLeadsByTwo) {
  struct Case {
    float chance;
    int playerGoals, enemyGoals;
    float timer;
  };
  const std::vector<Case> cases = {
      {100, 2, 0, 0.5f}, {100, 3, 1, 0.5f}, {100, 5, 0, 0.5f}, {100, 1, 0, 1.0f},
      {100, 0, 0, 1.0f}, {100, 0, 2, 1.0f}, {0, 3, 0, 1.0f},   {30, 0, 0, 1.0f},
  };
  arena();
  ASSERT_TRUE(hudReady());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "chance " << c.chance << ", " << c.playerGoals << ":" << c.enemyGoals);
    resetScores();
    for (int i = 0; i < c.playerGoals; ++i) Basket::onScored.raise(ePlayerType::Player);
    for (int i = 0; i < c.enemyGoals; ++i) Basket::onScored.raise(ePlayerType::Enemy);
    EnemyMovingHandlerProbe::setChance(m_Steering, c.chance);
    StateBase* s = state<ChasingBallState>();
    for (int draw = 0; draw < 20; ++draw) {
      StateProbe::resetTimer(s);
      EXPECT_FLOAT_EQ(s->stickTimer(), c.timer);
    }
    StateProbe::setMultiplier(s, 2.0f);
    StateProbe::resetTimer(s);
    EXPECT_FLOAT_EQ(s->stickTimer(), 2.0f * c.timer);
    StateProbe::setMultiplier(s, 1.0f);
  }
}

TEST_F(StickTimerTest, WithThirtyPercentAboutThreeInTenTimersAreHalved) {
  arena();
  ASSERT_TRUE(hudReady());
  for (int i = 0; i < 2; ++i) Basket::onScored.raise(ePlayerType::Player);
  StateBase* s = state<ChasingBallState>();
  int halved = 0;
  for (int draw = 0; draw < 1000; ++draw) {
    StateProbe::resetTimer(s);
    if (s->stickTimer() < 0.75f) ++halved;
  }
  EXPECT_GT(halved, 230);
  EXPECT_LT(halved, 370);
}

TEST_F(StickTimerTest, WithoutACompetitionBlockTheDifferenceIsZero) {
  arena();
  removeHud();
  EnemyMovingHandlerProbe::setChance(m_Steering, 100);
  StateBase* s = state<ChasingBallState>();
  StateProbe::resetTimer(s);
  EXPECT_FLOAT_EQ(s->stickTimer(), 1.0f);
}

TEST_F(StickTimerTest, WhileTheTimerRunsTheHandKeepsMovingThenItTriesToStick) {
  arena();
  holdAt(1, {1, 5, 0});
  startLevel();
  StateBase* s = state<ChasingBallState>();
  m_Steering->setStickablePart(hand(0));
  hand(0)->UnStick();
  frames(1);  // a frame time of 1/60 s
  // Close to its clamped target, over its hold.
  EnemyMovingHandlerProbe::setClamped(m_Steering, hand(0)->transform().position());
  StateProbe::setTimer(s, 0.03f);
  StateProbe::moveHands(s);
  EXPECT_FALSE(hand(0)->IsSticked());
  EXPECT_NEAR(s->stickTimer(), 0.03f - 1.0f / 60.0f, 1e-6f);
  StateProbe::moveHands(s);
  EXPECT_FALSE(hand(0)->IsSticked());
  EXPECT_LE(s->stickTimer(), 0.0f);
  StateProbe::moveHands(s);
  EXPECT_TRUE(hand(0)->IsSticked());
  EXPECT_FLOAT_EQ(s->stickTimer(), 1.0f);  // drawn anew at the attempt
  // It stuck far from the ball: the other hand takes over and lets go.
  EXPECT_EQ(m_Steering->StickablePart(), hand(1));
  EXPECT_FALSE(hand(1)->IsSticked());
}

// Exactly 1.75 is not close to the clamped target, is arrived at the target, and keeps the
// active role after a stick; a little farther gives each test the other answer.
TEST_F(StateMachineTest, TheThreeComparisonsAtExactlyOnePointSevenFive) {
  arena();
  holdAt(1, {1, 5, 0});
  startLevel();
  StateBase* s = state<ChasingBallState>();
  StickablePart* h = hand(0);
  m_Steering->setStickablePart(h);
  const glm::vec3 at(-1, 5, 0);  // over HoldL
  struct Case {
    float offset;
    bool close, arrived;
  };
  for (const Case& c :
       std::vector<Case>{{1.75f, false, true}, {1.76f, false, false}, {1.74f, true, true}}) {
    SCOPED_TRACE(c.offset);
    place(h, at);
    EnemyMovingHandlerProbe::setClamped(m_Steering, at + glm::vec3(c.offset, 0, 0));
    m_Steering->setDesiredPosition(at + glm::vec3(0, c.offset, 0));
    EXPECT_EQ(StateProbe::isClose(s), c.close);
    EXPECT_EQ(StateProbe::isArrived(s), c.arrived);
  }
  // Not close: a stuck active hand lets go.
  stick(h);
  EnemyMovingHandlerProbe::setClamped(m_Steering, at + glm::vec3(0, -1.75f, 0));
  StateProbe::moveHands(s);
  EXPECT_FALSE(h->IsSticked());
}

struct StickCase {
  float distance;
  int activeAfter;
};
class StickDistanceTest : public StateMachineTest, public testing::WithParamInterface<StickCase> {};

TEST_P(StickDistanceTest, AStickWithinOnePointSevenFiveOfTheTargetKeepsTheActiveHand) {
  const StickCase c = GetParam();
  ArenaOptions o;
  o.states = {"DunkingState"};
  arena(o);
  holdAt(1, {1, 5, 0});
  place(hand(0), {-1, 5, 0});
  startLevel();
  StateBase* s = state<DunkingState>();
  m_Steering->setStickablePart(hand(0));
  hand(0)->UnStick();
  // The dunk point placed so that the stick at HoldL lands at the distance under test.
  m_HelperOf->DunkPoint()->setPosition(glm::vec3(-1, 5, 0) + glm::vec3(0, c.distance, 0));
  StateProbe::update(s);
  EnemyMovingHandlerProbe::setClamped(m_Steering, hand(0)->transform().position());
  StateProbe::setTimer(s, 0.0f);
  StateProbe::moveHands(s);
  EXPECT_TRUE(hand(0)->IsSticked());
  EXPECT_EQ(m_Steering->StickablePart(), hand(c.activeAfter));
  EXPECT_EQ(hand(c.activeAfter)->IsSticked(), c.activeAfter == 0);
}

INSTANTIATE_TEST_SUITE_P(AtAndPast, StickDistanceTest,
                         testing::Values(StickCase{1.75f, 0}, StickCase{1.76f, 1}));

// A stuck hand gets no pull: a ball hand that stuck beside the hoop lets go and keeps pushing,
// instead of holding the ball there for good.
TEST_F(StateMachineTest, ADunkingHandThatStuckNearTheDunkPointLetsGoAndKeepsPushing) {
  arena();
  startLevel();
  StateHandlerProbe::changeState(m_Machine, &DunkingState::staticType());
  m_Steering->setStickablePart(hand(1));
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  m_HelperOf->DunkPoint()->setPosition({1, 6.5f, 0});  // 1.5 above the stuck hand
  StateProbe::update(current());
  EXPECT_EQ(currentName(), "DunkingState");
  EXPECT_EQ(m_Steering->StickablePart(), hand(1));
  EXPECT_FALSE(hand(1)->IsSticked());
  EXPECT_TRUE(hand(0)->IsSticked());
  EXPECT_EQ(m_Steering->DesiredPosition(), glm::vec3(1, 6.5f, 0));
}

TEST_F(StateMachineTest, AStateWithoutItsTargetSkipsItsFrames) {
  ArenaOptions o;
  o.helper = false;
  arena(o);
  holdAt(0, {-1, 5, 0});
  holdAt(1, {1, 5, 0});
  startLevel();
  StateHandlerProbe::changeState(m_Machine, &PreparingForThrowState::staticType());
  ASSERT_EQ(currentName(), "PreparingForThrowState");
  const glm::vec3 desired = m_Steering->DesiredPosition();
  for (int i = 0; i < 10; ++i) frames(1);
  EXPECT_EQ(m_Steering->DesiredPosition(), desired);
  // The chasing state's take points at the missing gathering point: it waits, and a score
  // brings the ball back as its target.
  StateHandlerProbe::changeState(m_Machine, &ChasingBallState::staticType());
  grabbing(0)->onTaken.raise();
  EXPECT_EQ(state<ChasingBallState>()->followTarget(), nullptr);
  frames(3);
  Basket::onScored.raise(ePlayerType::Player);
  EXPECT_EQ(state<ChasingBallState>()->followTarget(), &ball->transform());
}

TEST_F(StateMachineTest, AnEmptyDefenceListKeepsTheChaseOnTheBall) {
  ArenaOptions o;
  o.defence = {};
  arena(o);
  startLevel();
  auto* chasing = state<ChasingBallState>();
  StateProbe::setFollowChance(chasing, 100);
  grabbing(0)->onReleasedBall.raise();
  grabbing(0)->onReleasedBall.raise();
  EXPECT_EQ(chasing->followTarget(), &ball->transform());
  int warnings = 0;
  for (const auto& t : logTexts(engine::LogLevel::Warning))
    if (t.find("no defence holds") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(StateMachineTest, AMachineWithoutStatesLogsOnceAndDoesNothing) {
  ArenaOptions o;
  o.states = {};
  arena(o);
  startLevel();
  startLevel();
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
  int errors = 0;
  for (const auto& t : logTexts(engine::LogLevel::Error))
    if (t.find("has no states") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(StateMachineTest, AFigureWithoutHandsHasNoActiveHand) {
  ArenaOptions o;
  o.hands = 0;
  arena(o);
  startLevel();
  EXPECT_EQ(currentName(), "ChasingBallState");
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
  frames(3);
  EXPECT_EQ(m_Steering->StickablePart(), nullptr);
}

TEST_F(StateMachineTest, WithOneHandTheNextHandIsTheSameHand) {
  ArenaOptions o;
  o.hands = 1;
  arena(o);
  startLevel();
  EXPECT_EQ(m_Steering->StickablePart(), hand(0));
  StateProbe::moveNextHand(state<ChasingBallState>());
  EXPECT_EQ(m_Steering->StickablePart(), hand(0));
}

}  // namespace
