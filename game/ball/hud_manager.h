#pragma once
// The HUD's score blocks: shows the block of the level's game type, hides them all when a
// level is reset, completed or failed.
#include <vector>

#include "engine/core/event.h"
#include "game/core/game_types.h"
#include "game/core/singleton.h"

namespace game {

class ScoreHandlerBase;
class CompetitionScoreHandler;

class HudManager : public Singleton<HudManager> {
  ENGINE_COMPONENT(HudManager, Singleton<HudManager>)

 public:
  void ShowScoreDisplay(eGameType gameType);
  game::CompetitionScoreHandler* CompetitionScoreHandler() const;
  const std::vector<engine::Ref<ScoreHandlerBase>>& scoreHandlers() const {
    return m_ScoreHandleres;
  }
  // The block that is shown now, if any.
  ScoreHandlerBase* shownScoreHandler() const;

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void hide();

  std::vector<engine::Ref<ScoreHandlerBase>> m_ScoreHandleres;
  engine::Ref<game::CompetitionScoreHandler> m_CompetitionScoreHandler;
};

}  // namespace game
