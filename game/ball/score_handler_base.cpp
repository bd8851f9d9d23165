/*
 * Turns basket scores into counts on the HUD and into the end of the game. setRefs collects the
 * displays, awake builds one counter for each, and onEnable zeroes them and starts listening to
 * the baskets. A score then goes through onScoredSide to the first counter of that side and on to
 * onScored, which compares the new count with the level's goal.
 */
#include "game/ball/score_handler_base.h"

#include <limits>

#include "engine/core/log.h"
#include "game/ball/basket.h"
#include "game/ball/level_main_goal.h"
#include "game/ball/score_display.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"

namespace game {

ScoreHandlerBase::ScoreCounter::ScoreCounter(ScoreDisplay* scoreDisplay)
    : m_ScoreDisplay(scoreDisplay) {
  Reset();
}

void ScoreHandlerBase::ScoreCounter::Add() {
  // Stops at the largest int32_t, since a step past it would be undefined signed overflow.
  if (m_Count < std::numeric_limits<int32_t>::max()) ++m_Count;
  if (ScoreDisplay* d = m_ScoreDisplay.get()) d->UpdateDisplay(m_Count);
}

void ScoreHandlerBase::ScoreCounter::Reset() {
  m_Count = 0;
  if (ScoreDisplay* d = m_ScoreDisplay.get()) d->UpdateDisplay(0);
}

ePlayerType ScoreHandlerBase::ScoreCounter::PlayerType() const {
  ScoreDisplay* d = m_ScoreDisplay.get();
  // A counter whose display is gone answers Player.
  return d ? d->PlayerType() : ePlayerType::Player;
}

void ScoreHandlerBase::setRefs() {
  // The displays that are switched on below this block (the block itself may be hidden).
  m_ScoreDisplays.clear();
  for (ScoreDisplay* display : gameObject()->getComponentsInChildren<ScoreDisplay>(true)) {
    bool shown = true;
    // Walks up from the display and stops before this block; activeInHierarchy would be false for
    // every display under a hidden block.
    for (const engine::Transform* t = &display->transform(); t && t != &transform();
         t = t->parent())
      if (!t->gameObject()->activeSelf()) shown = false;
    if (shown) m_ScoreDisplays.emplace_back(display);
  }
}

int32_t ScoreHandlerBase::countOf(ePlayerType side) const {
  for (const ScoreCounter& c : m_ScoreCounters)
    if (c.PlayerType() == side) return c.Count();
  return 0;
}

void ScoreHandlerBase::awake() {
  m_ScoreCounters.clear();
  for (const auto& display : m_ScoreDisplays) m_ScoreCounters.emplace_back(display.get());
}

void ScoreHandlerBase::onEnable() {
  m_LoggedNoGoal = false;
  for (ScoreCounter& c : m_ScoreCounters) c.Reset();
  m_Subscriptions.add(Basket::onScored, this, &ScoreHandlerBase::onScoredSide);
}

void ScoreHandlerBase::onDisable() { m_Subscriptions.clear(); }

void ScoreHandlerBase::onScoredSide(ePlayerType playerType) {
  for (ScoreCounter& c : m_ScoreCounters)
    if (c.PlayerType() == playerType) {
      onScored(c);
      return;
    }
}

void ScoreHandlerBase::onScored(ScoreCounter& counter) {
  counter.Add();
  Level* level = m_Level();
  LevelMainGoal* goal = level ? level->MainGoal() : nullptr;
  if (!goal) {
    // Logged once per activation, as onEnable clears the flag; the score itself has already been
    // counted.
    if (!m_LoggedNoGoal)
      engine::logError(
          "{}: a score came with no current level or no LevelMainGoal; the game cannot finish by "
          "score",
          type().name);
    m_LoggedNoGoal = true;
    return;
  }
  // Equality ends the game once: with 3 needed, the third score calls GameFinished and a fourth,
  // making 4, does not.
  if (counter.Count() == goal->NeededScoreAmount()) level->GameFinished(counter.PlayerType());
}

Level* ScoreHandlerBase::m_Level() {
  LevelManager* manager = LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance();
  return manager ? manager->CurrentLevel() : nullptr;
}

}  // namespace game
