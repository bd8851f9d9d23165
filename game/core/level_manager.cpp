/*
 * Keeps at most one current level, driven by GameManager's events while enabled. A reset destroys
 * the level; a load picks a template by number, copies it under this object, activates the copy
 * and raises onLevelAdded. Completion clears m_LastLevel, which frees the random choice used past
 * the end of the catalogue.
 */
#include "game/core/level_manager.h"

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/event_tap.h"
#include "game/core/game_manager.h"

namespace game {

engine::Event<Level*> LevelManager::onLevelAdded;

void LevelManager::resolveReferences() {
  if (m_Levels.empty())
    throw engine::ContentError(
        "LevelManager on \"" + gameObject()->name() +
        "\": m_Levels is empty; the catalogue needs at least one level template");
}

void LevelManager::onEnable() {
  Singleton::onEnable();
  m_Subscriptions.add(GameManager::onGameReset, this, &LevelManager::removeLevel);
  m_Subscriptions.add(GameManager::onLevelLoaded, this, &LevelManager::onLevelLoaded);
  m_Subscriptions.add(GameManager::onLevelCompleted, this, &LevelManager::onLevelCompleted);
}

void LevelManager::onDisable() {
  Singleton::onDisable();
  m_Subscriptions.clear();
}

void LevelManager::removeLevel() {
  if (Level* level = m_CurrentLevel.get()) engine::destroy(level->gameObject());
  // Emptied here so that CurrentLevel() returns null at once, whenever the destruction itself
  // takes effect.
  m_CurrentLevel.reset();
}

Level* LevelManager::pickTemplate(int levelIndex) {
  const int count = static_cast<int>(m_Levels.size());
  if (levelIndex < 1) {
    engine::logWarning("Level number {} is below 1; loading the first level", levelIndex);
    return m_Levels.front().get();
  }
  // Numbers start at 1: with three templates, level 3 takes index 2 and level 4 goes on to the
  // random pick.
  if (levelIndex <= count) return m_Levels[static_cast<size_t>(levelIndex - 1)].get();
  engine::logInfo("Level {} is past the catalogue's {} levels; playing a random one", levelIndex,
                  count);
  if (m_UsedLevels.empty()) m_UsedLevels = m_Levels;
  // A pick is kept until a level is completed, so a lost or restarted level comes back with the
  // same template. With three templates, level 4 draws one and leaves two; after a win, level 5
  // draws from those two.
  if (!m_LastLevel) {
    const int pick = engine::Random::range(0, static_cast<int>(m_UsedLevels.size()));
    m_LastLevel = m_UsedLevels[static_cast<size_t>(pick)];
    m_UsedLevels.erase(m_UsedLevels.begin() + pick);
  }
  return m_LastLevel.get();
}

void LevelManager::onLevelLoaded(int levelIndex) {
  // pickTemplate calls front() for numbers below 1, which needs a catalogue that is not empty.
  if (m_Levels.empty()) {
    engine::logError("LevelManager: the level catalogue is empty; level {} cannot be loaded",
                     levelIndex);
    return;
  }
  // Two level changes overlapping (two presses on a button during the fade) reset twice and then
  // load twice; the catalogue owns one level at a time, so the first load's level goes.
  if (m_CurrentLevel) {
    engine::logWarning("Level {} loaded while another level was still current; replacing it",
                       levelIndex);
    removeLevel();
  }
  Level* source = pickTemplate(levelIndex);
  if (!source) {
    engine::logError("LevelManager: the template for level {} is missing", levelIndex);
    return;
  }
  engine::GameObject* copy =
      engine::World::instance().instantiate(*source->gameObject(), &transform(), false);
  if (!copy) {
    engine::logError("LevelManager: level {} could not be instantiated", levelIndex);
    return;
  }
  m_CurrentLevel = copy->getComponent<Level>();
  m_CurrentLevelNumber = levelIndex;
  copy->transform().setLocalPosition(glm::vec3(0.0f));
  // Current before activation: effects played by the level's objects go under its root.
  copy->setActive(true);
  // Read back through the Ref because code run by the activation may have removed the level; then
  // nothing is announced.
  Level* level = m_CurrentLevel.get();
  if (!level) return;
  EventTap::raised("onLevelAdded", copy->name());
  onLevelAdded.raise(level);
}

void LevelManager::onLevelCompleted() { m_LastLevel.reset(); }

int LevelManager::firstLevelOf(eGameType type) const {
  for (size_t i = 0; i < m_Levels.size(); ++i) {
    const Level* level = m_Levels[i].get();
    // Empty entries are skipped but still count: a first match at index 2 returns 3.
    if (level && level->isOfGameType(type)) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace game
