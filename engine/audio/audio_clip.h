#pragma once
// A sound held in memory as PCM in the mixer's format: 32-bit float samples, interleaved,
// mono or stereo, at the mixer's rate. Every way in (WAV files, int16 or float buffers at any
// rate) converts once on load, so mixing never resamples.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/atomic_file.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kFrequency = 48000;

  // Samples already at kFrequency; channels is 1 or 2.
  AudioClip(std::string name, std::vector<float> samples, int channels);

  // Converted to the mixer's format. Null on failure, with the reason in *error.
  static std::shared_ptr<AudioClip> fromFloat(std::string name, std::span<const float> samples,
                                              int channels, int frequency,
                                              std::string* error = nullptr);
  static std::shared_ptr<AudioClip> fromInt16(std::string name, std::span<const int16_t> samples,
                                              int channels, int frequency,
                                              std::string* error = nullptr);
  // SDL_LoadWAV, then SDL_AudioCVT to the mixer's format. Null on failure; the reason goes to
  // *error, or to the error log when error is null.
  static std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file,
                                            std::string* error = nullptr);
  // The bytes of a WAV file (WavHeader checks them first). The reason on failure does not name
  // a file.
  static std::shared_ptr<AudioClip> fromWav(std::string name, std::string_view bytes,
                                            std::string* error = nullptr);

  // 16-bit PCM WAV, written atomically.
  FileStatus saveWav(const std::filesystem::path& file) const;

  const std::string& name() const { return m_Name; }
  int channels() const { return m_Channels; }
  int frequency() const { return kFrequency; }
  size_t frames() const {
    return m_Channels ? m_Samples.size() / static_cast<size_t>(m_Channels) : 0;
  }
  double length() const { return static_cast<double>(frames()) / kFrequency; }
  const std::vector<float>& samples() const { return m_Samples; }

 private:
  std::string m_Name;
  std::vector<float> m_Samples;
  int m_Channels = 1;
};

// Clips are never changed after creation; sources, voices and content share them.
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
