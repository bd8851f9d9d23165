/*
 * Feeds one finger's pointer events to the input sink, keeping m_Down so that a second press or
 * release never unbalances them.
 */
#include "game/automation/bot_finger.h"

#include "engine/input/input.h"

namespace game {

void BotFinger::press(glm::vec2 px) {
  // This also clears a pending tap, so a later endTap cannot cut the new press short.
  if (m_Down) release();
  m_Position = px;
  engine::Input::sink().pointerMove(px);
  engine::Input::sink().pointerDown(px, 0);
  m_Down = true;
}

void BotFinger::moveTo(glm::vec2 px) {
  if (px == m_Position) return;
  m_Position = px;
  engine::Input::sink().pointerMove(px);
}

void BotFinger::release() {
  if (!m_Down) return;
  engine::Input::sink().pointerUp(m_Position, 0);
  m_Down = false;
  m_Tapping = false;
}

void BotFinger::tap(glm::vec2 px) {
  press(px);
  m_Tapping = true;
}

void BotFinger::endTap() {
  // A plain press leaves m_Tapping false, so a drag stays down.
  if (m_Tapping) release();
}

}  // namespace game
