#pragma once
// Simple synthesized sounds for content made by tools: tones with a pitch glide and noise
// bursts, both with a short attack and a decay so they start and end without clicks.
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

struct ToneSpec {
  float seconds = 0.2f;
  float startHz = 440.0f;
  float endHz = 440.0f;  // glides linearly from startHz
  float amplitude = 0.5f;
  Waveform waveform = Waveform::Sine;
  float attack = 0.005f;  // seconds of linear fade-in
  float release = 0.05f;  // seconds of linear fade-out at the end
};

struct NoiseSpec {
  float seconds = 0.2f;
  float amplitude = 0.5f;
  float decay = 8.0f;     // exponential decay rate per second (0 = flat)
  float lowpass = 1.0f;   // one-pole smoothing factor in (0, 1]; lower is duller
  float attack = 0.002f;
  uint32_t seed = 1;      // own generator: synthesizing never disturbs the game's random source
};

class ClipSynth {
 public:
  static AudioClipPtr tone(std::string name, const ToneSpec& spec);
  static AudioClipPtr noise(std::string name, const NoiseSpec& spec);
};

}  // namespace engine
