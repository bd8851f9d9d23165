/*
 * Computes mono clips sample by sample at the mixer's rate, so they need no conversion. A tone
 * runs a phase through the chosen waveform, while noise smooths seeded random values and applies
 * an exponential decay. Both are multiplied by the same linear envelope, and a duration that is
 * not positive gives an empty clip.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace engine {
namespace {

size_t frameCount(float seconds) {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  return static_cast<size_t>(std::lround(static_cast<double>(seconds) * AudioClip::kFrequency));
}

float envelope(size_t i, size_t n, float attack, float release) {
  const double t = static_cast<double>(i) / AudioClip::kFrequency;
  // Counts the current frame, so it is one frame at the last sample, not zero: a 0.05 s release
  // spans 2400 frames and ends at a gain of 1/2400. Where attack and release overlap, the smaller
  // gain wins.
  const double left = static_cast<double>(n - i) / AudioClip::kFrequency;
  double g = 1.0;
  if (attack > 0 && t < attack) g = std::min(g, t / attack);
  if (release > 0 && left < release) g = std::min(g, left / release);
  return static_cast<float>(g);
}

float wave(Waveform w, double phase) {  // phase in [0, 1)
  switch (w) {
    case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

}  // namespace

AudioClipPtr ClipSynth::tone(std::string name, const ToneSpec& spec) {
  const size_t n = frameCount(spec.seconds);
  std::vector<float> samples(n);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    // Runs from 0 at the first sample to 1 at the last, so the glide reaches endHz. A single
    // sample would divide by zero.
    const double k = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const double hz = spec.startHz + (spec.endHz - spec.startHz) * k;
    samples[i] = spec.amplitude * envelope(i, n, spec.attack, spec.release) * wave(spec.waveform, phase);
    // Adding up the phase keeps the wave continuous while the pitch changes; computing it from
    // time and the current hz would bend the glide. At 480 Hz each sample adds 0.01.
    phase += hz / AudioClip::kFrequency;
    phase -= std::floor(phase);
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1);
}

AudioClipPtr ClipSynth::noise(std::string name, const NoiseSpec& spec) {
  const size_t n = frameCount(spec.seconds);
  std::vector<float> samples(n);
  std::mt19937 gen(spec.seed);
  std::uniform_real_distribution<float> white(-1.0f, 1.0f);
  const float a = std::clamp(spec.lowpass, 0.001f, 1.0f);
  float y = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    // Moves y a fraction a of the way to the new random value: 1 gives plain white noise, 0.25 a
    // quarter step. The lower clamp on a keeps y from being stuck at 0.
    y += a * (white(gen) - y);
    const double t = static_cast<double>(i) / AudioClip::kFrequency;
    // With a decay of 8, the gain is about 0.37 after 0.125 s.
    const float decay = static_cast<float>(std::exp(-spec.decay * t));
    samples[i] = spec.amplitude * decay * envelope(i, n, spec.attack, 0.01f) * y;
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1);
}

}  // namespace engine
