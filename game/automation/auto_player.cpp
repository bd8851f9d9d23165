#include "game/automation/auto_player.h"

#include <algorithm>

namespace {
glm::vec2 xy(glm::vec3 v) { return {v.x, v.y}; }

HandDrag::Settings dragSettings(std::mt19937& random) {
  HandDrag::Settings s;
  s.glideSpeed = std::uniform_real_distribution<float>(6.0f, 8.0f)(random);
  return s;
}
}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed) : random_(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))) {
  drag_ = HandDrag(dragSettings(random_));
}

double AutoPlayer::settle() {
  if (newcomer_) return std::uniform_real_distribution<double>(kNewcomerPauseMin, kNewcomerPauseMax)(random_);
  return std::uniform_real_distribution<double>(0.1, 0.25)(random_);
}

void AutoPlayer::setNewcomer() {
  if (newcomer_) return;
  newcomer_ = true;
  HandDrag::Settings s;
  s.glideSpeed = kNewcomerGlide;
  s.dashSpeed = kNewcomerGlide;
  drag_.cancel(finger_);
  drag_ = HandDrag(s);
}

void AutoPlayer::newLevel(const BotScene& scene) {
  drag_.cancel(finger_);
  level_ = scene.level;
  live_ = false;
  done_ = false;
  reachingGoal_ = false;
  waitUntil_ = 0;
  lastMove_ = HoldMove{};
  failures_.clear();
  freeFailures_.clear();
  // Room for a level's failed moves, taken once here at the level's start and not mid-play.
  failures_.reserve(kFailureRoom);
  freeFailures_.reserve(kFailureRoom);
  freeReach_ = FreeReach{};
  reachFailures_.clear();
  reachFrom_ = -1;
  planner_.clearBlocked();
  planner_.clearFinishBlocks();
}

int AutoPlayer::freeReachFailures(int hand, int hold) const {
  // A failed reach counts fully against its hold and half against its hand: a hand caught
  // under a ledge gets nowhere, whatever hold it goes for.
  int count = 0;
  for (const FreeReach& f : freeFailures_) count += (f.hold == hold ? 2 : 0) + (f.hand == hand ? 1 : 0);
  return count;
}

void AutoPlayer::judgeLastMove(const std::vector<int>& handHolds) {
  const HoldMove m = lastMove_;
  lastMove_ = HoldMove{};
  if (m.hand < 0 || static_cast<size_t>(m.hand) >= handHolds.size()) return;
  if (handHolds[static_cast<size_t>(m.hand)] == m.to) return;
  for (Failures& f : failures_)
    if (f.from == m.from && f.to == m.to) {
      if (++f.count >= kFailuresToBlock) planner_.block(m.from, m.to);
      return;
    }
  failures_.push_back({m.from, m.to, 1});
  if (kFailuresToBlock <= 1) planner_.block(m.from, m.to);
}

void AutoPlayer::step() {
  if (paused_) {
    drag_.cancel(finger_);
    return;
  }
  reader_.read(scene_);
  const BotScene& scene = scene_;
  const float dt = static_cast<float>(std::clamp(scene.time - lastTime_, 0.0, 0.1));
  lastTime_ = scene.time;

  if (tapper_.step(scene, finger_)) {
    drag_.cancel(finger_);
    return;
  }
  if (scene.level != level_) newLevel(scene);
  if (!scene.level || !scene.hasPlayer()) return;
  // The steering listens from the end of the start jump on; a fall later clears the flag the
  // bot reads, not the steering, so the first sight is what counts.
  if (scene.jumpEnded) live_ = true;
  if (!live_ || scene.gameFinished) {
    drag_.cancel(finger_);
    return;
  }

  if (drag_.running()) {
    if (!keepMoving(scene)) {
      drag_.cancel(finger_);
      endMove(scene, HandDrag::Status::Released);
      return;
    }
    const HandDrag::Status s = drag_.step(scene, reader_, finger_, dt);
    if (s != HandDrag::Status::Running) endMove(scene, s);
    return;
  }
  if (scene.time < waitUntil_) return;
  decide(scene);
}

void AutoPlayer::endMove(const BotScene& scene, HandDrag::Status status) {
  ++moves_;
  if (status != HandDrag::Status::Released) ++failedMoves_;
  if (reachingGoal_ && status == HandDrag::Status::GaveUp && reachFrom_ >= 0) {
    // The reach ran out of time with the goal still there: from that hold it may never work
    // (a dunk the figure cannot bend to from there), so after a second try the route goes on
    // to another.
    const int tries = ++reachFailures_[reachFrom_];
    if (tries >= kFailuresToBlock) planner_.blockFinish(reachFrom_);
  }
  reachingGoal_ = false;
  // Against an opponent's hand near the ball there is no time to let the figure settle.
  const double pause = status == HandDrag::Status::Missed ? kRetry : settle();
  waitUntil_ = scene.time + (threatened(scene) && !newcomer_ ? std::min(pause, kRetry * 0.2) : pause);
}

bool AutoPlayer::keepMoving(const BotScene& scene) {
  if (!reachingGoal_) return true;
  const Goal g = goal(scene);
  // The ball was taken (or lost, or scored): this reach is over, the next move follows the
  // new goal.
  if (g.kind != reachingFor_) return false;
  drag_.retarget(g.point);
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
    const glm::vec2 ballTo = dunk_.next(xy(scene.ball.pos), xy(basket->pos), basket->openSide);
    g.point = glm::vec3(ballTo, basket->pos.z) + hang;
    g.route = glm::vec3(dunk_.approach(xy(basket->pos), basket->openSide), basket->pos.z) + hang;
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
  if (done_ || scene.holds.empty()) return;
  const Goal g = goal(scene);
  if (g.kind != lastGoal_) {
    // A new goal: reaches that failed toward the old one say nothing about this one.
    lastGoal_ = g.kind;
    reachFailures_.clear();
    planner_.clearFinishBlocks();
  }

  // The lists live in the bot and keep their room from move to move.
  std::vector<glm::vec2>& holds = holds_;
  holds.clear();
  for (const glm::vec3& h : scene.holds) holds.push_back(xy(h));
  // With the ball, keep away from the opponent's hands, which would take it.
  std::vector<glm::vec2>& hazards = hazards_;
  hazards.clear();
  if (g.kind == Goal::Kind::Basket)
    for (const glm::vec3& h : scene.enemyHands) hazards.push_back(xy(h));
  planner_.setHazards(hazards, kEnemyReach, kEnemyPenalty);
  planner_.plan(holds, xy(g.route));

  std::vector<int>& handHolds = handHolds_;
  handHolds.clear();
  for (const BotScene::Hand& h : scene.hands) handHolds.push_back(h.holds ? planner_.holdAt(xy(h.pos), kOnHold) : -1);
  judgeLastMove(handHolds);
  if (freeReach_.hand >= 0) {
    // The last move was a reach with no hand holding: it worked when a hand holds now.
    if (std::any_of(handHolds.begin(), handHolds.end(), [](int h) { return h >= 0; })) freeFailures_.clear();
    else freeFailures_.push_back(freeReach_);
    freeReach_ = FreeReach{};
  }

  if (g.kind == Goal::Kind::TopHold) {
    const int top = planner_.nearestHold(xy(g.point));
    if (std::find(handHolds.begin(), handHolds.end(), top) != handHolds.end()) {
      done_ = true;
      return;
    }
  }

  std::vector<glm::vec2>& handPositions = handPositions_;
  handPositions.clear();
  for (const BotScene::Hand& h : scene.hands) handPositions.push_back(xy(h.pos));
  auto move = planner_.next(handHolds, g.mustReach, &handPositions);
  const bool holding = std::any_of(handHolds.begin(), handHolds.end(), [](int h) { return h >= 0; });
  if (!move && holding) {
    // Every way on was dropped after failures: forgive them and try again, so the bot never
    // stands still.
    planner_.clearBlocked();
    planner_.clearFinishBlocks();
    failures_.clear();
    reachFailures_.clear();
    planner_.plan(holds, xy(g.route));
    move = planner_.next(handHolds, g.mustReach, &handPositions);
  }
  // With an opponent's hand near the ball, every move is a dash.
  const bool threatened = this->threatened(scene);
  if (!move && holding) {
    // Still nothing (a hand that must finish and no hold to swap to): the other hand takes any
    // hold in reach of the anchor, which changes the figure's place and so the plan.
    const int anchor = g.mustReach >= 0 ? g.mustReach : (handHolds[0] >= 0 ? 0 : 1);
    const int mover = 1 - anchor;
    const int from = handHolds[static_cast<size_t>(anchor)];
    std::vector<int>& near = near_;
    near.clear();
    for (size_t i = 0; from >= 0 && i < holds.size(); ++i)
      if (static_cast<int>(i) != from && glm::distance(holds[i], holds[static_cast<size_t>(from)]) <= planner_.settings().reach)
        near.push_back(static_cast<int>(i));
    if (!near.empty() && static_cast<size_t>(mover) < scene.hands.size()) {
      const size_t pick = std::uniform_int_distribution<size_t>(0, near.size() - 1)(random_);
      drag_.start(mover, scene.holds[static_cast<size_t>(near[pick])]);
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
                        0.5f * kFreeReachPenalty * static_cast<float>(freeReachFailures(static_cast<int>(i), h));
        if (d >= bestD) continue;
        bestD = d;
        bestHand = static_cast<int>(i);
        bestHold = h;
      }
    if (bestHand >= 0) {
      freeReach_ = {bestHand, bestHold};
      drag_.start(bestHand, scene.holds[static_cast<size_t>(bestHold)]);
    }
    return;
  }
  if (move->hold >= 0) {
    reachingGoal_ = false;
    const int other = move->hand == 0 ? 1 : 0;
    lastMove_ = HoldMove{move->hand, static_cast<size_t>(other) < handHolds.size() ? handHolds[static_cast<size_t>(other)] : -1,
                         move->hold};
    drag_.start(move->hand, scene.holds[static_cast<size_t>(move->hold)], true, threatened);
    return;
  }
  // The last move: to the top hold it is a plain move; for the ball and the basket the finger
  // stays down until the ball is taken or scores.
  reachingGoal_ = g.kind != Goal::Kind::TopHold;
  reachingFor_ = g.kind;
  const size_t other = move->hand == 0 ? 1 : 0;
  reachFrom_ = other < handHolds.size() ? handHolds[other] : -1;
  drag_.start(move->hand, g.point, !reachingGoal_, g.kind == Goal::Kind::Ball || threatened);
}
