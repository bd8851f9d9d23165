/*
 * Writes a side's score as decimal text into the Text component on the same object, if there is
 * one.
 */
#include "game/ball/score_display.h"

#include <string>

#include "engine/core/game_object.h"

namespace game {

void ScoreDisplay::resolveReferences() { m_Display = gameObject()->getComponent<engine::Text>(); }

void ScoreDisplay::UpdateDisplay(int score) {
  if (engine::Text* label = m_Display.get()) label->setText(std::to_string(score));
}

}  // namespace game
