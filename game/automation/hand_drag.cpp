/*
 * Carries one hand move through as a small state machine driven once per frame. start() only arms
 * it; the first step() presses on the hand, and later ones wait for the steering to take that
 * hand, glide the aim toward the target and steer the finger to the aim plus a correction. The
 * finger stays down between steps until finish() or cancel() lifts it, so a pressed move has to be
 * stepped to its end or cancelled.
 */
#include "game/automation/hand_drag.h"

#include "game/automation/bot_finger.h"
#include "game/automation/scene_reader.h"

namespace game {

namespace {
glm::vec2 xy(glm::vec3 v) { return {v.x, v.y}; }
}  // namespace

void HandDrag::start(int hand, glm::vec3 target, bool release, bool dash) {
  m_Dash = dash;
  m_Status = Status::Running;
  m_Hand = hand;
  m_Target = target;
  m_Release = release;
  m_Pressed = false;
  m_Picked = false;
  m_Elapsed = 0;
  m_Correction = glm::vec3(0.0f);
}

void HandDrag::cancel(BotFinger& finger) {
  if (m_Status == Status::Running && m_Pressed) finger.release();
  m_Status = Status::Idle;
}

HandDrag::Status HandDrag::finish(BotFinger& finger, Status s) {
  finger.release();
  m_Status = s;
  return s;
}

HandDrag::Status HandDrag::step(const BotScene& scene, const SceneReader& reader, BotFinger& finger,
                                float dt) {
  if (m_Status != Status::Running) return m_Status;
  if (m_Hand < 0 || static_cast<size_t>(m_Hand) >= scene.hands.size())
    return finish(finger, Status::GaveUp);
  const glm::vec3 hand = scene.hands[static_cast<size_t>(m_Hand)].pos;

  if (!m_Pressed) {
    const auto at = reader.toScreen(hand);
    if (!at) {
      m_Status = Status::GaveUp;
      return m_Status;
    }
    finger.press(*at);
    m_Pressed = true;
    m_Aim = hand;
    return m_Status;
  }

  m_Elapsed += dt;
  if (!m_Picked) {
    if (scene.activeHand == m_Hand)
      m_Picked = true;
    else if (m_Elapsed > m_Settings.pickTimeout)
      return finish(finger, Status::Missed);
  }

  // The aim glides in the hand's depth plane; only x and y matter to the steering.
  glm::vec3 goal = m_Target;
  goal.z = hand.z;
  const glm::vec3 towards = goal - m_Aim;
  const float left = glm::length(towards);
  const float stepLength = (m_Dash ? m_Settings.dashSpeed : m_Settings.glideSpeed) * dt;
  // Also true when nothing is left to go, which keeps the division by `left` off zero.
  const bool arrived = left <= stepLength;
  m_Aim = arrived ? goal : m_Aim + towards / left * stepLength;

  const glm::vec2 error = xy(m_Target) - xy(hand);
  const float distance = glm::length(error);
  // The correction grows only once the aim has arrived: an error of 0.5 held for 0.1 s at gain 6
  // adds 0.3 units, up to maxCorrection in length.
  if (arrived) {
    m_Correction += glm::vec3(error, 0.0f) * (m_Settings.gain * dt);
    const float c = glm::length(m_Correction);
    if (c > m_Settings.maxCorrection) m_Correction *= m_Settings.maxCorrection / c;
  }
  if (const auto at = reader.toScreen(m_Aim + m_Correction)) finger.moveTo(*at);

  // A reach that keeps the finger down has no success of its own: it runs until it is cancelled or
  // times out.
  if (!m_Release) {
    if (m_Elapsed > m_Settings.reachTimeout) return finish(finger, Status::GaveUp);
    return m_Status;
  }
  if (arrived && distance < m_Settings.releaseDistance) return finish(finger, Status::Released);
  if (m_Elapsed > m_Settings.timeout)
    return finish(finger, distance < m_Settings.acceptDistance ? Status::Released : Status::GaveUp);
  return m_Status;
}

}  // namespace game
