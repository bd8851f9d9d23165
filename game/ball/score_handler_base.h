#pragma once
// A HUD score block: one counter per display it shows. A basket's score adds one to the first
// counter of the scoring side, and the counter that reaches the level's needed score exactly
// wins the game for its side. Only a shown (active) block counts.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/ball/score_display.h"
#include "game/core/game_types.h"

namespace game {

class Level;

class ScoreHandlerBase : public engine::Component {
  ENGINE_COMPONENT(ScoreHandlerBase, engine::Component)

 public:
  class ScoreCounter {
   public:
    explicit ScoreCounter(ScoreDisplay* scoreDisplay);
    void Add();
    void Reset();
    int32_t Count() const { return m_Count; }
    ePlayerType PlayerType() const;
    ScoreDisplay* display() const { return m_ScoreDisplay.get(); }

   private:
    engine::Ref<ScoreDisplay> m_ScoreDisplay;
    int32_t m_Count = 0;
  };

  eGameType GameType() const { return m_GameType; }
  const std::vector<ScoreCounter>& scoreCounters() const { return m_ScoreCounters; }
  const std::vector<engine::Ref<ScoreDisplay>>& scoreDisplays() const { return m_ScoreDisplays; }
  // The count of the first counter of that side, or 0 without one.
  int32_t countOf(ePlayerType side) const;

  void resolveReferences() override { setRefs(); }

 protected:
  ScoreHandlerBase() = default;
  virtual void setRefs();
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  virtual void onScored(ScoreCounter& counter);

  static Level* m_Level();

  std::vector<ScoreCounter> m_ScoreCounters;

 private:
  engine::Subscriptions
      m_Subscriptions;             // what it listens to while enabled, left at once in onDisable
  friend class ScoreHandlerProbe;  // tests raise scores directly
  void onScoredSide(ePlayerType playerType);

  eGameType m_GameType = eGameType::Competition;
  std::vector<engine::Ref<ScoreDisplay>> m_ScoreDisplays;
  bool m_LoggedNoGoal = false;
};

}  // namespace game
