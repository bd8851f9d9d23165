#include "game/sound/sound_manager.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(SoundManager, "SoundManager") {
  using R = engine::Ref<engine::AudioSource> SoundManager::*;
  t.field("m_MusicSource", static_cast<R>(&SoundManager::m_MusicSource))
      .field("m_SoundSource", static_cast<R>(&SoundManager::m_SoundSource))
      .field("m_UiSoundSource", static_cast<R>(&SoundManager::m_UiSoundSource));
}

void SoundManager::OnAwakeEvent() {
  SoundManagerBase::OnAwakeEvent();
  PlayMusic(nullptr);
}

}  // namespace game
