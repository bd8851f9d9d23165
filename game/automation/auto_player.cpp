#include "game/automation/auto_player.h"

#include <algorithm>

namespace {
glm::vec2 xy(glm::vec3 v) { return {v.x, v.y}; }
}  // namespace

void AutoPlayer::newLevel(const BotScene& scene) {
  drag_.cancel(finger_);
  level_ = scene.level;
  live_ = false;
  done_ = false;
  waitUntil_ = 0;
}

void AutoPlayer::step() {
  const BotScene scene = reader_.read();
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
    const HandDrag::Status s = drag_.step(scene, reader_, finger_, dt);
    if (s == HandDrag::Status::Running) return;
    ++moves_;
    if (s != HandDrag::Status::Released) ++failedMoves_;
    waitUntil_ = scene.time + (s == HandDrag::Status::Missed ? kRetry : kSettle);
    return;
  }
  if (scene.time < waitUntil_) return;
  decide(scene);
}

glm::vec3 AutoPlayer::goal(const BotScene& scene, bool& isHold) const {
  isHold = true;
  glm::vec3 top{0.0f, -1e9f, 0.0f};
  for (const glm::vec3& h : scene.holds)
    if (h.y > top.y) top = h;
  return top;
}

void AutoPlayer::decide(const BotScene& scene) {
  if (done_ || scene.holds.empty()) return;
  bool goalIsHold = false;
  const glm::vec3 target = goal(scene, goalIsHold);

  std::vector<glm::vec2> holds;
  holds.reserve(scene.holds.size());
  for (const glm::vec3& h : scene.holds) holds.push_back(xy(h));
  planner_.plan(holds, xy(target));

  std::vector<int> handHolds;
  for (const BotScene::Hand& h : scene.hands)
    handHolds.push_back(h.holds ? planner_.holdAt(xy(h.pos), kOnHold) : -1);

  if (goalIsHold) {
    const int goalHold = planner_.nearestHold(xy(target));
    if (std::find(handHolds.begin(), handHolds.end(), goalHold) != handHolds.end()) {
      done_ = true;
      return;
    }
  }

  const auto move = planner_.next(handHolds);
  if (!move) {
    // No hand holds: reach for the hold nearest to a hand.
    int bestHand = -1, bestHold = -1;
    float bestD = 1e9f;
    for (size_t i = 0; i < scene.hands.size(); ++i) {
      const int h = planner_.nearestHold(xy(scene.hands[i].pos));
      if (h < 0) continue;
      const float d = glm::distance(holds[static_cast<size_t>(h)], xy(scene.hands[i].pos));
      if (d < bestD) {
        bestD = d;
        bestHand = static_cast<int>(i);
        bestHold = h;
      }
    }
    if (bestHand >= 0) drag_.start(bestHand, scene.holds[static_cast<size_t>(bestHold)]);
    return;
  }
  const glm::vec3 to = move->hold >= 0 ? scene.holds[static_cast<size_t>(move->hold)] : target;
  drag_.start(move->hand, to);
}
