#include "game/automation/auto_player.h"

#include <algorithm>

namespace game {

namespace {
glm::vec2 xy(glm::vec3 v) { return {v.x, v.y}; }

HandDrag::Settings dragSettings(std::mt19937& random) {
  HandDrag::Settings s;
  s.glideSpeed = std::uniform_real_distribution<float>(6.0f, 8.0f)(random);
  return s;
}
}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed)
    : m_Random(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))) {
  m_Drag = HandDrag(dragSettings(m_Random));
  m_ReachFailures.reserve(kFailureRoom);
  // The scratch of decide, for more holds than a level has.
  m_Holds.reserve(ClimbPlanner::kHoldRoom);
  m_Near.reserve(ClimbPlanner::kHoldRoom);
  m_Hazards.reserve(ClimbPlanner::kHazardRoom);
  m_HandPositions.reserve(ClimbPlanner::kHazardRoom);
  m_HandHolds.reserve(ClimbPlanner::kHazardRoom);
}

int& AutoPlayer::reachFailuresFrom(int hold) {
  for (ReachFailures& f : m_ReachFailures)
    if (f.hold == hold) return f.count;
  m_ReachFailures.push_back({hold, 0});
  return m_ReachFailures.back().count;
}

double AutoPlayer::settle() {
  if (m_Newcomer)
    return std::uniform_real_distribution<double>(kNewcomerPauseMin, kNewcomerPauseMax)(m_Random);
  return std::uniform_real_distribution<double>(0.1, 0.25)(m_Random);
}

void AutoPlayer::setNewcomer() {
  if (m_Newcomer) return;
  m_Newcomer = true;
  HandDrag::Settings s;
  s.glideSpeed = kNewcomerGlide;
  s.dashSpeed = kNewcomerGlide;
  m_Drag.cancel(m_Finger);
  m_Drag = HandDrag(s);
}

void AutoPlayer::newLevel(const BotScene& scene) {
  m_Drag.cancel(m_Finger);
  m_Level = scene.level;
  m_Live = false;
  m_Done = false;
  m_ReachingGoal = false;
  m_WaitUntil = 0;
  m_LastMove = HoldMove{};
  m_Failures.clear();
  m_FreeFailures.clear();
  // Room for a level's failed moves, taken once here at the level's start and not mid-play.
  m_Failures.reserve(kFailureRoom);
  m_FreeFailures.reserve(kFailureRoom);
  m_FreeReach = FreeReach{};
  m_ReachFailures.clear();
  m_ReachFrom = -1;
  m_Planner.clearBlocked();
  m_Planner.clearFinishBlocks();
}

int AutoPlayer::freeReachFailures(int hand, int hold) const {
  // A failed reach counts fully against its hold and half against its hand: a hand caught
  // under a ledge gets nowhere, whatever hold it goes for.
  int count = 0;
  for (const FreeReach& f : m_FreeFailures)
    count += (f.hold == hold ? 2 : 0) + (f.hand == hand ? 1 : 0);
  return count;
}

void AutoPlayer::judgeLastMove(const std::vector<int>& handHolds) {
  const HoldMove m = m_LastMove;
  m_LastMove = HoldMove{};
  if (m.hand < 0 || static_cast<size_t>(m.hand) >= handHolds.size()) return;
  if (handHolds[static_cast<size_t>(m.hand)] == m.to) return;
  for (Failures& f : m_Failures)
    if (f.from == m.from && f.to == m.to) {
      if (++f.count >= kFailuresToBlock) m_Planner.block(m.from, m.to);
      return;
    }
  m_Failures.push_back({m.from, m.to, 1});
  if (kFailuresToBlock <= 1) m_Planner.block(m.from, m.to);
}

void AutoPlayer::step() {
  if (m_Paused) {
    m_Drag.cancel(m_Finger);
    return;
  }
  m_Reader.read(m_Scene);
  const BotScene& scene = m_Scene;
  const float dt = static_cast<float>(std::clamp(scene.time - m_LastTime, 0.0, 0.1));
  m_LastTime = scene.time;

  if (m_Tapper.step(scene, m_Finger)) {
    m_Drag.cancel(m_Finger);
    return;
  }
  if (scene.level != m_Level) newLevel(scene);
  if (!scene.level || !scene.hasPlayer()) return;
  // The steering listens from the end of the start jump on; a fall later clears the flag the
  // bot reads, not the steering, so the first sight is what counts.
  if (scene.jumpEnded) m_Live = true;
  if (!m_Live || scene.gameFinished) {
    m_Drag.cancel(m_Finger);
    return;
  }

  if (m_Drag.running()) {
    if (!keepMoving(scene)) {
      m_Drag.cancel(m_Finger);
      endMove(scene, HandDrag::Status::Released);
      return;
    }
    const HandDrag::Status s = m_Drag.step(scene, m_Reader, m_Finger, dt);
    if (s != HandDrag::Status::Running) endMove(scene, s);
    return;
  }
  if (scene.time < m_WaitUntil) return;
  decide(scene);
}

void AutoPlayer::endMove(const BotScene& scene, HandDrag::Status status) {
  ++m_Moves;
  if (status != HandDrag::Status::Released) ++m_FailedMoves;
  if (m_ReachingGoal && status == HandDrag::Status::GaveUp && m_ReachFrom >= 0) {
    // The reach ran out of time with the goal still there: from that hold it may never work
    // (a dunk the figure cannot bend to from there), so after a second try the route goes on
    // to another.
    const int tries = ++reachFailuresFrom(m_ReachFrom);
    if (tries >= kFailuresToBlock) m_Planner.blockFinish(m_ReachFrom);
  }
  m_ReachingGoal = false;
  // Against an opponent's hand near the ball there is no time to let the figure settle.
  const double pause = status == HandDrag::Status::Missed ? kRetry : settle();
  m_WaitUntil =
      scene.time + (threatened(scene) && !m_Newcomer ? std::min(pause, kRetry * 0.2) : pause);
}

bool AutoPlayer::keepMoving(const BotScene& scene) {
  if (!m_ReachingGoal) return true;
  const Goal g = goal(scene);
  // The ball was taken (or lost, or scored): this reach is over, the next move follows the
  // new goal.
  if (g.kind != m_ReachingFor) return false;
  m_Drag.retarget(g.point);
  return true;
}

bool AutoPlayer::threatened(const BotScene& scene) const {
  if (!scene.hasBall) return false;
  for (const glm::vec3& h : scene.enemyHands)
    if (glm::distance(xy(h), xy(scene.ball.pos)) < kThreat) return true;
  return false;
}

AutoPlayer::Goal AutoPlayer::goal(const BotScene& scene) const {
  Goal g;
  const BotScene::Basket* basket = scene.playerBasket();
  if (scene.hasBall && scene.ballHand >= 0 && basket) {
    // Carry the ball so that it, not the hand, ends in the basket.
    g.kind = Goal::Kind::Basket;
    g.mustReach = scene.ballHand;
    const glm::vec3 hand = scene.hands[static_cast<size_t>(scene.ballHand)].pos;
    const glm::vec3 hang = hand - scene.ball.pos;
    const glm::vec2 ballTo = m_Dunk.next(xy(scene.ball.pos), xy(basket->pos), basket->openSide);
    g.point = glm::vec3(ballTo, basket->pos.z) + hang;
    g.route = glm::vec3(m_Dunk.approach(xy(basket->pos), basket->openSide), basket->pos.z) + hang;
    return g;
  }
  if (scene.hasBall && basket) {
    g.kind = Goal::Kind::Ball;
    g.point = scene.ball.visible ? scene.ball.pos : scene.ball.start;
    g.route = g.point;
    return g;
  }
  g.kind = Goal::Kind::TopHold;
  g.point = glm::vec3(0.0f, -1e9f, 0.0f);
  for (const glm::vec3& h : scene.holds)
    if (h.y > g.point.y) g.point = h;
  g.route = g.point;
  return g;
}

void AutoPlayer::decide(const BotScene& scene) {
  if (m_Done || scene.holds.empty()) return;
  const Goal g = goal(scene);
  if (g.kind != m_LastGoal) {
    // A new goal: reaches that failed toward the old one say nothing about this one.
    m_LastGoal = g.kind;
    m_ReachFailures.clear();
    m_Planner.clearFinishBlocks();
  }

  // The lists live in the bot and keep their room from move to move.
  std::vector<glm::vec2>& holds = m_Holds;
  holds.clear();
  for (const glm::vec3& h : scene.holds) holds.push_back(xy(h));
  // With the ball, keep away from the opponent's hands, which would take it.
  std::vector<glm::vec2>& hazards = m_Hazards;
  hazards.clear();
  if (g.kind == Goal::Kind::Basket)
    for (const glm::vec3& h : scene.enemyHands) hazards.push_back(xy(h));
  m_Planner.setHazards(hazards, kEnemyReach, kEnemyPenalty);
  m_Planner.plan(holds, xy(g.route));

  std::vector<int>& handHolds = m_HandHolds;
  handHolds.clear();
  for (const BotScene::Hand& h : scene.hands)
    handHolds.push_back(h.holds ? m_Planner.holdAt(xy(h.pos), kOnHold) : -1);
  judgeLastMove(handHolds);
  if (m_FreeReach.hand >= 0) {
    // The last move was a reach with no hand holding: it worked when a hand holds now.
    if (std::any_of(handHolds.begin(), handHolds.end(), [](int h) { return h >= 0; }))
      m_FreeFailures.clear();
    else
      m_FreeFailures.push_back(m_FreeReach);
    m_FreeReach = FreeReach{};
  }

  if (g.kind == Goal::Kind::TopHold) {
    const int top = m_Planner.nearestHold(xy(g.point));
    if (std::find(handHolds.begin(), handHolds.end(), top) != handHolds.end()) {
      m_Done = true;
      return;
    }
  }

  std::vector<glm::vec2>& handPositions = m_HandPositions;
  handPositions.clear();
  for (const BotScene::Hand& h : scene.hands) handPositions.push_back(xy(h.pos));
  auto move = m_Planner.next(handHolds, g.mustReach, &handPositions);
  const bool holding =
      std::any_of(handHolds.begin(), handHolds.end(), [](int h) { return h >= 0; });
  if (!move && holding) {
    // Every way on was dropped after failures: forgive them and try again, so the bot never
    // stands still.
    m_Planner.clearBlocked();
    m_Planner.clearFinishBlocks();
    m_Failures.clear();
    m_ReachFailures.clear();
    m_Planner.plan(holds, xy(g.route));
    move = m_Planner.next(handHolds, g.mustReach, &handPositions);
  }
  // With an opponent's hand near the ball, every move is a dash.
  const bool threatened = this->threatened(scene);
  if (!move && holding) {
    // Still nothing (a hand that must finish and no hold to swap to): the other hand takes any
    // hold in reach of the anchor, which changes the figure's place and so the plan.
    const int anchor = g.mustReach >= 0 ? g.mustReach : (handHolds[0] >= 0 ? 0 : 1);
    const int mover = 1 - anchor;
    const int from = handHolds[static_cast<size_t>(anchor)];
    std::vector<int>& near = m_Near;
    near.clear();
    for (size_t i = 0; from >= 0 && i < holds.size(); ++i)
      if (static_cast<int>(i) != from &&
          glm::distance(holds[i], holds[static_cast<size_t>(from)]) <= m_Planner.settings().reach)
        near.push_back(static_cast<int>(i));
    if (!near.empty() && static_cast<size_t>(mover) < scene.hands.size()) {
      const size_t pick = std::uniform_int_distribution<size_t>(0, near.size() - 1)(m_Random);
      m_Drag.start(mover, scene.holds[static_cast<size_t>(near[pick])]);
      return;
    }
  }
  if (!move) {
    // No hand holds: reach for the hold nearest to a hand. A reach that came to nothing counts
    // against its hold, so a figure caught on a ledge tries the other holds round it instead of
    // the same one for ever.
    int bestHand = -1, bestHold = -1;
    float bestD = 1e9f;
    for (size_t i = 0; i < scene.hands.size(); ++i)
      for (size_t k = 0; k < holds.size(); ++k) {
        const int h = static_cast<int>(k);
        const float d = glm::distance(holds[k], xy(scene.hands[i].pos)) +
                        0.5f * kFreeReachPenalty *
                            static_cast<float>(freeReachFailures(static_cast<int>(i), h));
        if (d >= bestD) continue;
        bestD = d;
        bestHand = static_cast<int>(i);
        bestHold = h;
      }
    if (bestHand >= 0) {
      m_FreeReach = {bestHand, bestHold};
      m_Drag.start(bestHand, scene.holds[static_cast<size_t>(bestHold)]);
    }
    return;
  }
  if (move->hold >= 0) {
    m_ReachingGoal = false;
    const int other = move->hand == 0 ? 1 : 0;
    m_LastMove = HoldMove{
        move->hand,
        static_cast<size_t>(other) < handHolds.size() ? handHolds[static_cast<size_t>(other)] : -1,
        move->hold};
    m_Drag.start(move->hand, scene.holds[static_cast<size_t>(move->hold)], true, threatened);
    return;
  }
  // The last move: to the top hold it is a plain move; for the ball and the basket the finger
  // stays down until the ball is taken or scores.
  m_ReachingGoal = g.kind != Goal::Kind::TopHold;
  m_ReachingFor = g.kind;
  const size_t other = move->hand == 0 ? 1 : 0;
  m_ReachFrom = other < handHolds.size() ? handHolds[other] : -1;
  m_Drag.start(move->hand, g.point, !m_ReachingGoal, g.kind == Goal::Kind::Ball || threatened);
}

}  // namespace game
