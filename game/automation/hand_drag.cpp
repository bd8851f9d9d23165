/*
 * Drives one press, drag and release over many frames. start() only arms the move; the first
 * step() presses on the hand, and later ones glide an aim point to the target while checking that
 * the scene took up the pressed hand. Once the aim arrives, the error still left feeds a growing
 * correction, until finish() lifts the finger and stores the outcome.
 */
#include "game/automation/hand_drag.h"

#include "game/automation/bot_finger.h"
#include "game/automation/scene_reader.h"

namespace {
glm::vec2 xy(glm::vec3 v) { return {v.x, v.y}; }
}  // namespace

void HandDrag::start(int hand, glm::vec3 target, bool release, bool dash) {
  dash_ = dash;
  status_ = Status::Running;
  hand_ = hand;
  target_ = target;
  release_ = release;
  pressed_ = false;
  picked_ = false;
  elapsed_ = 0;
  correction_ = glm::vec3(0.0f);
}

void HandDrag::cancel(BotFinger& finger) {
  if (status_ == Status::Running && pressed_) finger.release();
  status_ = Status::Idle;
}

HandDrag::Status HandDrag::finish(BotFinger& finger, Status s) {
  finger.release();
  status_ = s;
  return s;
}

HandDrag::Status HandDrag::step(const BotScene& scene, const SceneReader& reader, BotFinger& finger, float dt) {
  if (status_ != Status::Running) return status_;
  if (hand_ < 0 || static_cast<size_t>(hand_) >= scene.hands.size()) return finish(finger, Status::GaveUp);
  const glm::vec3 hand = scene.hands[static_cast<size_t>(hand_)].pos;

  if (!pressed_) {
    const auto at = reader.toScreen(hand);
    if (!at) {
      status_ = Status::GaveUp;
      return status_;
    }
    finger.press(*at);
    pressed_ = true;
    aim_ = hand;
    return status_;
  }

  // Time counts from the step after the press.
  elapsed_ += dt;
  if (!picked_) {
    if (scene.activeHand == hand_) picked_ = true;
    else if (elapsed_ > settings_.pickTimeout) return finish(finger, Status::Missed);
  }

  // The aim glides in the hand's depth plane; only x and y matter to the steering.
  glm::vec3 goal = target_;
  goal.z = hand.z;
  const glm::vec3 towards = goal - aim_;
  const float left = glm::length(towards);
  const float stepLength = (dash_ ? settings_.dashSpeed : settings_.glideSpeed) * dt;
  // A distance of zero counts as arrived, so the division by left below is not reached with zero.
  const bool arrived = left <= stepLength;
  aim_ = arrived ? goal : aim_ + towards / left * stepLength;

  const glm::vec2 error = xy(target_) - xy(hand);
  const float distance = glm::length(error);
  // Waiting for the aim to arrive keeps the lag of the glide out of the correction. An error of
  // 0.5 with gain 6 and dt 0.02 adds 0.06 in one frame.
  if (arrived) {
    correction_ += glm::vec3(error, 0.0f) * (settings_.gain * dt);
    const float c = glm::length(correction_);
    if (c > settings_.maxCorrection) correction_ *= settings_.maxCorrection / c;
  }
  if (const auto at = reader.toScreen(aim_ + correction_)) finger.moveTo(*at);

  // A held reach has no success state: past the pick check it runs until cancel() or reachTimeout.
  if (!release_) {
    if (elapsed_ > settings_.reachTimeout) return finish(finger, Status::GaveUp);
    return status_;
  }
  if (arrived && distance < settings_.releaseDistance) return finish(finger, Status::Released);
  if (elapsed_ > settings_.timeout)
    return finish(finger, distance < settings_.acceptDistance ? Status::Released : Status::GaveUp);
  return status_;
}
