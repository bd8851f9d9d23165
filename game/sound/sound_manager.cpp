/*
 * Asks for the default soundtrack after the base applies stored settings.
 */
#include "game/sound/sound_manager.h"

namespace game {

void SoundManager::OnAwakeEvent() {
  SoundManagerBase::OnAwakeEvent();
  PlayMusic(nullptr);
}

}  // namespace game
