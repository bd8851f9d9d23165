#pragma once
// A WAV file's chunks, checked against the file before SDL decodes it: SDL allocates what the
// data chunk claims, so a 560-byte file claiming 4 GB would take 4 GB. Every chunk must fit in
// the bytes that follow it, and the sound may last no longer than kMaxSeconds.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class WavHeader {
 public:
  // Far longer than any clip of ours (the soundtrack loops after a few seconds); five minutes of
  // stereo at the mixer's rate is 110 MiB of float samples.
  static constexpr double kMaxSeconds = 300.0;

  // True when the bytes are a RIFF WAVE whose chunks fit the file, with a format chunk before
  // its data; otherwise false with the reason.
  static bool check(std::string_view bytes, std::string& error);
};

}  // namespace engine
