#pragma once
// The number of the level to play next, kept in the preferences store.
#include <string>

namespace game {

class LevelSaver {
 public:
  // The preferences-store key of the level to play next.
  static constexpr const char* kLevelSavingKey = "LevelSaving";

  int CurrentLevel() const { return m_CurrentLevel; }
  // Reads the stored number (1 when absent) into memory and returns it.
  int LoadLevel();
  // One level on; saturates at the largest int rather than wrapping.
  void AddLevelAndSave();
  // One level back in memory (may go below 0); the store never gets less than 0.
  void RemoveLevelAndSave();

 private:
  const std::string m_LevelSavingPath = kLevelSavingKey;
  int m_CurrentLevel = 0;
};

}  // namespace game
