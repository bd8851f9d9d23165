#pragma once
#include "game/sound/sound_manager_base.h"

namespace game {

class SoundManager : public SoundManagerBase {
  ENGINE_COMPONENT(SoundManager, Singleton<SoundManager>)

 protected:
  // The soundtrack starts when the service is created.
  void OnAwakeEvent() override;
};

}  // namespace game
