#include "game/ball/score_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(ScoreDisplay, "ScoreDisplay") {
  t.field("PlayerType", &ScoreDisplay::m_PlayerType).field("m_Display", &ScoreDisplay::m_Display);
}

void ScoreDisplay::resolveReferences() { m_Display = gameObject()->getComponent<engine::Text>(); }

void ScoreDisplay::UpdateDisplay(int score) {
  if (engine::Text* label = m_Display.get()) label->setText(std::to_string(score));
}

}  // namespace game
