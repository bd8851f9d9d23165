#pragma once
// Sums every playing voice into the output buffer. The game thread starts, stops and adjusts
// voices; the audio thread (the device callback) mixes. One mutex guards the voice list, and
// the audio thread never releases a clip: finished voices are dropped by collect() on the game
// thread, so no memory is freed inside the callback.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;  // 0 is "no voice"

struct VoiceSettings {
  float volume = 1.0f;  // the source's volume
  float scale = 1.0f;   // the play-once volume scale, on top of the volume
  bool mute = false;    // a muted voice keeps running, silently
  bool loop = false;
};

class Mixer {
 public:
  static constexpr int kChannels = 2;

  VoiceId play(AudioClipPtr clip, const VoiceSettings& settings);
  void stop(VoiceId voice);
  void stopAll();
  bool isPlaying(VoiceId voice) const;
  void setVolume(VoiceId voice, float volume);
  void setMute(VoiceId voice, bool mute);
  void setLoop(VoiceId voice, bool loop);
  // Frames played so far (wrapping with loops); 0 for a voice that is gone.
  size_t position(VoiceId voice) const;

  void setMasterVolume(float volume);
  float masterVolume() const;

  // Audio thread: overwrites `out` (frames x kChannels floats) with the mix, clipped to [-1, 1],
  // and advances every voice.
  void mix(float* out, size_t frames);
  // Advances every voice without producing samples (the silent output).
  void advance(size_t frames);
  // Game thread: forgets finished voices and their clips.
  void collect();
  size_t playingCount() const;

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    VoiceSettings settings;
    size_t position = 0;
    bool finished = false;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  void run(float* out, size_t frames);

  mutable std::mutex m_Mutex;
  std::vector<Voice> m_Voices;
  std::vector<AudioClipPtr> m_Released;  // scratch of collect, which runs every frame
  VoiceId m_NextId = 1;
  float m_Master = 1.0f;
};

}  // namespace engine
