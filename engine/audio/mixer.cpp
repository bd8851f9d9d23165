/*
 * Turns clips into voices, entries of m_Voices addressed by id, and sums them into float stereo. A
 * voice is appended by play(), moved on by run() on behalf of mix() or advance(), marked finished
 * when it is stopped or its clip runs out, and erased by a later collect(). The public methods
 * take m_Mutex themselves, while find() and run() expect the caller to hold it. An id whose voice
 * has been collected is simply not found, so the setters ignore it and the queries answer false or
 * 0.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cstring>

namespace engine {

VoiceId Mixer::play(AudioClipPtr clip, const VoiceSettings& settings) {
  // run() relies on this test: a looping clip of zero frames would never get its inner loop to the
  // end.
  if (!clip || clip->frames() == 0) return 0;
  std::lock_guard lock(m_Mutex);
  Voice v;
  v.id = m_NextId++;
  v.clip = std::move(clip);
  v.settings = settings;
  if (m_Voices.capacity() < 32) m_Voices.reserve(32);  // room for a busy moment's sounds up front
  m_Voices.push_back(std::move(v));
  return m_Voices.back().id;
}

Mixer::Voice* Mixer::find(VoiceId id) {
  for (Voice& v : m_Voices)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
  for (const Voice& v : m_Voices)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::stop(VoiceId voice) {
  std::lock_guard lock(m_Mutex);
  // Marking is enough: run() skips a finished voice from the next mix on, and collect() erases it.
  if (Voice* v = find(voice)) v->finished = true;
}

void Mixer::stopAll() {
  std::lock_guard lock(m_Mutex);
  for (Voice& v : m_Voices) v.finished = true;
}

bool Mixer::isPlaying(VoiceId voice) const {
  std::lock_guard lock(m_Mutex);
  const Voice* v = find(voice);
  return v && !v->finished;
}

void Mixer::setVolume(VoiceId voice, float volume) {
  std::lock_guard lock(m_Mutex);
  if (Voice* v = find(voice)) v->settings.volume = volume;
}

void Mixer::setMute(VoiceId voice, bool mute) {
  std::lock_guard lock(m_Mutex);
  if (Voice* v = find(voice)) v->settings.mute = mute;
}

void Mixer::setLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(m_Mutex);
  if (Voice* v = find(voice)) v->settings.loop = loop;
}

size_t Mixer::position(VoiceId voice) const {
  std::lock_guard lock(m_Mutex);
  const Voice* v = find(voice);
  return v && !v->finished ? v->position : 0;
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard lock(m_Mutex);
  m_Master = std::max(0.0f, volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(m_Mutex);
  return m_Master;
}

void Mixer::mix(float* out, size_t frames) {
  std::memset(out, 0, frames * kChannels * sizeof(float));
  std::lock_guard lock(m_Mutex);
  run(out, frames);
  for (size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(size_t frames) {
  std::lock_guard lock(m_Mutex);
  run(nullptr, frames);
}

// Adds each voice into `out` (when given) and moves it on by `frames`, wrapping loops.
void Mixer::run(float* out, size_t frames) {
  for (Voice& v : m_Voices) {
    if (v.finished) continue;
    const AudioClip& clip = *v.clip;
    const size_t length = clip.frames();
    const float* src = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    const float gain = v.settings.mute ? 0.0f : v.settings.volume * v.settings.scale * m_Master;
    const bool audible = out && gain != 0.0f;
    size_t done = 0;
    while (done < frames) {
      // Takes frames up to the end of the clip or of the buffer, whichever is nearer. With a
      // looping 300-frame clip at position 200 and 512 frames wanted, the passes take 100, 300 and
      // 112, which leaves the position at 112.
      const size_t n = std::min(frames - done, length - v.position);
      if (audible) {
        float* dst = out + done * kChannels;
        const float* s = src + v.position * static_cast<size_t>(clip.channels());
        if (stereo) {
          for (size_t i = 0; i < n * 2; ++i) dst[i] += s[i] * gain;
        } else {
          for (size_t i = 0; i < n; ++i) {
            const float x = s[i] * gain;
            dst[2 * i] += x;
            dst[2 * i + 1] += x;
          }
        }
      }
      v.position += n;
      done += n;
      if (v.position >= length) {
        if (!v.settings.loop) {
          v.finished = true;
          break;
        }
        v.position = 0;
      }
    }
  }
}

void Mixer::collect() {
  std::vector<AudioClipPtr>& released = m_Released;  // freed after the lock is let go
  {
    std::lock_guard lock(m_Mutex);
    auto it = std::remove_if(m_Voices.begin(), m_Voices.end(), [&](Voice& v) {
      if (!v.finished) return false;
      // Moving the clip out keeps the erase below from dropping its last reference under the lock,
      // where the audio thread may be waiting.
      released.push_back(std::move(v.clip));
      return true;
    });
    m_Voices.erase(it, m_Voices.end());
  }
  released.clear();
}

size_t Mixer::playingCount() const {
  std::lock_guard lock(m_Mutex);
  return static_cast<size_t>(
      std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return !v.finished; }));
}

}  // namespace engine
