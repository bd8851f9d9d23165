/*
 * Translates a component's settings into mixer voices, holding only voice ids and leaving playback
 * to the mixer. The main clip has one id, where 0 means none, while play-once sounds gather in a
 * list that is pruned when another one starts. Setters store the value and then push it to the
 * voices still held, so a later play picks it up as well.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(AudioSource, "AudioSource") {
  t.field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("mute", &AudioSource::mute_)
      .field("loop", &AudioSource::loop_)
      .field("playOnAwake", &AudioSource::playOnAwake_);
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // Safe to call with 0 or an ended voice: the mixer finds no such id, or marks it finished again.
  Audio::mixer().stop(main_);
  main_ = 0;
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Mixer& m = Audio::mixer();
  m.setVolume(main_, volume_);
  // Only the volume part changes. A sound started with scale 0.5 on a source set to volume 0.5
  // still plays at 0.25.
  for (VoiceId v : oneShots_) m.setVolume(v, volume_);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  Mixer& m = Audio::mixer();
  m.setMute(main_, mute_);
  for (VoiceId v : oneShots_) m.setMute(v, mute_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  Audio::mixer().setLoop(main_, loop_);
}

void AudioSource::play() {
  Mixer& m = Audio::mixer();
  m.stop(main_);
  main_ = 0;
  if (!clip_) return;
  // Clamped again because volume_ is also registered as a plain field, which bypasses setVolume.
  main_ = m.play(clip_, {std::clamp(volume_, 0.0f, 1.0f), 1.0f, mute_, loop_});
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    logWarning("AudioSource {}: playOneShot without a clip", gameObject() ? gameObject()->name() : "");
    return;
  }
  forget();
  VoiceId v = Audio::mixer().play(clip, {std::clamp(volume_, 0.0f, 1.0f), std::max(0.0f, volumeScale), mute_, false});
  // The mixer returns 0 for a clip without frames, and that id is not worth keeping.
  if (v) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
  const Mixer& m = Audio::mixer();
  if (main_ && m.isPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return m.isPlaying(v); });
}

void AudioSource::stop() {
  Mixer& m = Audio::mixer();
  m.stop(main_);
  main_ = 0;
  for (VoiceId v : oneShots_) m.stop(v);
  oneShots_.clear();
}

void AudioSource::forget() {
  const Mixer& m = Audio::mixer();
  std::erase_if(oneShots_, [&](VoiceId v) { return !m.isPlaying(v); });
}

void AudioSource::onEnable() {
  // Enabling again restarts the clip from the beginning, since onDisable stopped its voice.
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
