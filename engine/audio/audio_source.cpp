/*
 * Plays clips through the shared mixer and holds only voice ids: one main voice, which play()
 * restarts, and a list of one-shots that may overlap. Volume and mute changes reach both kinds of
 * voice, looping only the main one. A main id of 0 means there is none.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

void AudioSource::setClip(AudioClipPtr clip) {
  // Setting the same clip again must not cut off its playback.
  if (clip == m_Clip) return;
  m_Clip = std::move(clip);
  Audio::mixer().stop(m_Main);
  m_Main = 0;
}

void AudioSource::setVolume(float volume) {
  m_Volume = std::clamp(volume, 0.0f, 1.0f);
  Mixer& m = Audio::mixer();
  m.setVolume(m_Main, m_Volume);
  for (VoiceId v : m_OneShots) m.setVolume(v, m_Volume);
}

void AudioSource::setMute(bool mute) {
  m_Mute = mute;
  Mixer& m = Audio::mixer();
  m.setMute(m_Main, m_Mute);
  for (VoiceId v : m_OneShots) m.setMute(v, m_Mute);
}

void AudioSource::setLoop(bool loop) {
  m_Loop = loop;
  Audio::mixer().setLoop(m_Main, m_Loop);
}

void AudioSource::play() {
  Mixer& m = Audio::mixer();
  m.stop(m_Main);
  m_Main = 0;
  if (!m_Clip) return;
  // Clamped again because m_Volume is also registered as a content field, which bypasses
  // setVolume.
  m_Main = m.play(m_Clip, {std::clamp(m_Volume, 0.0f, 1.0f), 1.0f, m_Mute, m_Loop});
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    logWarning("AudioSource {}: playOneShot without a clip",
               gameObject() ? gameObject()->name() : "");
    return;
  }
  // Drops ended voices before adding one, so the list doesn't grow with each shot ever played.
  forget();
  VoiceId v = Audio::mixer().play(
      clip, {std::clamp(m_Volume, 0.0f, 1.0f), std::max(0.0f, volumeScale), m_Mute, false});
  // An id of 0 means no voice was started, so there is nothing to track.
  if (v) m_OneShots.push_back(v);
}

bool AudioSource::isPlaying() const {
  const Mixer& m = Audio::mixer();
  if (m_Main && m.isPlaying(m_Main)) return true;
  return std::any_of(m_OneShots.begin(), m_OneShots.end(),
                     [&](VoiceId v) { return m.isPlaying(v); });
}

void AudioSource::stop() {
  Mixer& m = Audio::mixer();
  m.stop(m_Main);
  m_Main = 0;
  for (VoiceId v : m_OneShots) m.stop(v);
  m_OneShots.clear();
}

void AudioSource::forget() {
  const Mixer& m = Audio::mixer();
  std::erase_if(m_OneShots, [&](VoiceId v) { return !m.isPlaying(v); });
}

void AudioSource::onEnable() {
  if (m_PlayOnAwake && m_Clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
