/*
 * Maps booleans onto integer preferences; the key check comes first so that a stored 0 is not
 * mistaken for an absent key.
 */
#include "game/economy/prefs_bool.h"

#include "game/core/platform.h"

namespace game {

namespace Extensions {

bool PrefsBool::GetBool(std::string_view key, bool Default) {
  if (!engine::Prefs::hasKey(key)) return Default;
  return engine::Prefs::getInt(key, 0) == 1;
}

void PrefsBool::SetBool(std::string_view key, bool state) {
  engine::Prefs::setInt(key, state ? 1 : 0);
}

}  // namespace Extensions

}  // namespace game
