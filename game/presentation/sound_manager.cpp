/*
 * Asks for the default soundtrack once the base has set up.
 */
#include "game/presentation/sound_manager.h"

namespace game {

void SoundManager::OnAwakeEvent() {
  SoundManagerBase::OnAwakeEvent();
  PlayMusic(nullptr);
}

}  // namespace game
