/*
 * Moves the level number between memory and the preferences store. The two can differ: stepping
 * back from 0 leaves -1 in memory but stores 0.
 */
#include "game/core/level_saver.h"

#include <algorithm>
#include <climits>

#include "game/core/platform.h"

namespace game {

int LevelSaver::LoadLevel() {
  m_CurrentLevel = engine::Prefs::getInt(m_LevelSavingPath, 1);
  return m_CurrentLevel;
}

void LevelSaver::AddLevelAndSave() {
  if (m_CurrentLevel < INT_MAX) ++m_CurrentLevel;
  engine::Prefs::setInt(m_LevelSavingPath, m_CurrentLevel);
}

void LevelSaver::RemoveLevelAndSave() {
  if (m_CurrentLevel > INT_MIN) --m_CurrentLevel;
  engine::Prefs::setInt(m_LevelSavingPath, std::max(m_CurrentLevel, 0));
}

}  // namespace game
