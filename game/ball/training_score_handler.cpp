/*
 * Adds the needed score to the base block as a label such as "/ 3", written each time the block is
 * enabled.
 */
#include "game/ball/training_score_handler.h"

#include <fmt/format.h>

#include "game/ball/level_main_goal.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/level.h"

namespace game {

void TrainingScoreHandler::setRefs() {
  ScoreHandlerBase::setRefs();
  m_NeedAmountDisplay = Extensions::FindingChildExtension::FindDeepChild<engine::Text>(
      &transform(), "NeedAmountDisplay");
}

void TrainingScoreHandler::onEnable() {
  // The base call zeroes the counters and subscribes to the baskets; without it no score would
  // reach this block.
  ScoreHandlerBase::onEnable();
  Level* level = m_Level();
  LevelMainGoal* goal = level ? level->MainGoal() : nullptr;
  engine::Text* label = m_NeedAmountDisplay.get();
  if (goal && label) label->setText(fmt::format("/ {0}", goal->NeededScoreAmount()));
}

}  // namespace game
