/*
 * Keeps the score blocks below the HUD and switches their objects on and off. resolveReferences
 * collects them, ShowScoreDisplay picks by game type, and the end or reset of a level, heard while
 * the HUD is enabled, hides them again.
 */
#include "game/ball/hud_manager.h"

#include "game/ball/competition_score_handler.h"
#include "game/ball/score_handler_base.h"
#include "game/core/game_manager.h"

namespace game {

void HudManager::resolveReferences() {
  m_ScoreHandleres.clear();
  // The true also finds inactive blocks; without it a block hidden at this moment would be missing
  // from the list and could not be shown later.
  for (ScoreHandlerBase* h : gameObject()->getComponentsInChildren<ScoreHandlerBase>(true))
    m_ScoreHandleres.emplace_back(h);
  m_CompetitionScoreHandler =
      gameObject()->getComponentInChildren<game::CompetitionScoreHandler>(true);
}

game::CompetitionScoreHandler* HudManager::CompetitionScoreHandler() const {
  return m_CompetitionScoreHandler.get();
}

ScoreHandlerBase* HudManager::shownScoreHandler() const {
  for (const auto& ref : m_ScoreHandleres)
    if (ScoreHandlerBase* h = ref.get(); h && h->isActiveAndEnabled()) return h;
  return nullptr;
}

void HudManager::onEnable() {
  m_Subscriptions.add(GameManager::onGameReset, this, &HudManager::hide);
  m_Subscriptions.add(GameManager::onLevelCompleted, this, &HudManager::hide);
  m_Subscriptions.add(GameManager::onLevelFailed, this, &HudManager::hide);
}

void HudManager::onDisable() {
  Singleton::onDisable();
  m_Subscriptions.clear();
}

void HudManager::hide() {
  for (const auto& ref : m_ScoreHandleres)
    if (ScoreHandlerBase* h = ref.get()) h->gameObject()->setActive(false);
}

void HudManager::ShowScoreDisplay(eGameType gameType) {
  // Switching on a hidden block runs its onEnable, which zeroes its counters.
  for (const auto& ref : m_ScoreHandleres)
    if (ScoreHandlerBase* h = ref.get()) h->gameObject()->setActive(h->GameType() == gameType);
}

}  // namespace game
