#pragma once
// The level catalogue: turns a level number into a template, instantiates it and announces it.
// Past the end of the list it picks templates at random, none twice until all were used.
#include <vector>

#include "engine/core/event.h"
#include "game/core/level.h"
#include "game/core/singleton.h"

namespace game {

class LevelManager : public Singleton<LevelManager> {
  ENGINE_COMPONENT(LevelManager, Singleton<LevelManager>)

 public:
  static engine::Event<Level*> onLevelAdded;

  Level* CurrentLevel() const { return m_CurrentLevel.get(); }
  // The number the current level was loaded as (what the player is shown, past the catalogue's
  // end too); 0 while no level is loaded.
  int currentLevelNumber() const { return m_CurrentLevel ? m_CurrentLevelNumber : 0; }
  // The number of the catalogue's first level of that game type (the first opponent level for
  // Competition), or 0 when the catalogue has none.
  int firstLevelOf(eGameType type) const;

  // An empty catalogue is bad content: refused when the scene is loaded.
  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void removeLevel();
  void onLevelLoaded(int levelIndex);
  void onLevelCompleted();
  Level* pickTemplate(int levelIndex);

  std::vector<engine::Ref<Level>> m_Levels;
  engine::Ref<Level> m_LastLevel;
  std::vector<engine::Ref<Level>> m_UsedLevels;  // the templates still to be picked
  engine::Ref<Level> m_CurrentLevel;
  int m_CurrentLevelNumber = 0;
};

}  // namespace game
