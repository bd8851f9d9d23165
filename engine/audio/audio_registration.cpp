// The audio module's component types, and the loader that lets content name sounds. Their names and
// fields are defined here, and each type is listed once, in registerAudioTypes.
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/reflect.h"

namespace engine {

ENGINE_TYPE(AudioSource, "AudioSource") {
  t.field("clip", &AudioSource::m_Clip)
      .field("volume", &AudioSource::m_Volume)
      .field("mute", &AudioSource::m_Mute)
      .field("loop", &AudioSource::m_Loop)
      .field("playOnAwake", &AudioSource::m_PlayOnAwake);
}

void registerAudioTypes() {
  addTypes<AudioSource>();
  Content::registerLoader(typeid(AudioClip), [](const std::string& path) -> std::shared_ptr<void> {
    std::string error;
    auto clip = AudioClip::loadWav(path, &error);
    if (!clip) throw ContentError(path + ": " + (error.empty() ? "cannot load the sound" : error));
    return clip;
  });
}

}  // namespace engine
