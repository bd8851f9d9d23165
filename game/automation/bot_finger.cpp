/*
 * Feeds one finger's presses, moves and releases to the engine's input sink, pairing each down
 * with at most one up.
 */
#include "game/automation/bot_finger.h"

#include "engine/input/input.h"

void BotFinger::press(glm::vec2 px) {
  // Lifting first also ends a pending tap.
  if (down_) release();
  position_ = px;
  engine::Input::sink().pointerMove(px);
  engine::Input::sink().pointerDown(px, 0);
  down_ = true;
}

void BotFinger::moveTo(glm::vec2 px) {
  if (px == position_) return;
  position_ = px;
  engine::Input::sink().pointerMove(px);
}

void BotFinger::release() {
  if (!down_) return;
  engine::Input::sink().pointerUp(position_, 0);
  down_ = false;
  // Otherwise endTap would cut short a later press.
  tapping_ = false;
}

void BotFinger::tap(glm::vec2 px) {
  press(px);
  tapping_ = true;
}

void BotFinger::endTap() {
  if (tapping_) release();
}
