/*
 * Walks the chunks of a WAV file held in memory and accepts or refuses it without decoding
 * samples. check() tests the RIFF and WAVE tags, then goes from chunk to chunk, remembering
 * channels, rate and bits from the format chunk, until the first data chunk decides the answer.
 * Numbers are read through le32 and le16, which build the value byte by byte and so do not depend
 * on the machine's byte order or alignment.
 */
#include "engine/audio/wav_header.h"

#include <fmt/format.h>

namespace engine {
namespace {

uint32_t le32(std::string_view b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 8) |
         (uint32_t{static_cast<uint8_t>(b[at + 2])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 3])} << 24);
}
uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                               (static_cast<uint8_t>(b[at + 1]) << 8));
}

}  // namespace

bool WavHeader::check(std::string_view bytes, std::string& error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = "not a WAV file (no RIFF WAVE header)";
    return false;
  }
  uint32_t channels = 0, rate = 0, bits = 0;
  bool sawFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = le32(bytes, at + 4);
    // The loop condition guarantees eight bytes at this position, so the subtraction cannot wrap.
    const size_t left = bytes.size() - at - 8;
    if (size > left) {
      error = fmt::format(
          "WAV chunk \"{}\" at byte {} claims {} bytes, but the file holds only {} after it",
          std::string(id.begin(), id.end()), at, size, left);
      return false;
    }
    if (id == "fmt ") {
      if (size < 16) {
        error = "the WAV format chunk is too short";
        return false;
      }
      // The chunk's body starts at at + 8, so these fields lie at body offsets 2, 4 and 14; the
      // 16-byte minimum above keeps the last read inside the chunk.
      channels = le16(bytes, at + 10);
      rate = le32(bytes, at + 12);
      bits = le16(bytes, at + 22);
      sawFormat = true;
    } else if (id == "data") {
      if (!sawFormat) {
        error = "the WAV data chunk comes before its format chunk";
        return false;
      }
      if (channels == 0 || rate == 0) {
        error = fmt::format("the WAV format is not valid ({} channels at {} Hz)", channels, rate);
        return false;
      }
      // Compressed formats say their bits per decoded sample (4 for ADPCM), so this holds for them
      // too.
      const double seconds = double(size) * 8.0 / (double(bits ? bits : 1) * channels) / rate;
      // For example, 192000 bytes of 16-bit stereo at 48000 Hz give 192000 * 8 / (16 * 2) / 48000
      // = 1 second.
      if (seconds > kMaxSeconds) {
        error = fmt::format("the WAV sound lasts {:.0f} s, longer than the {:.0f} s we load",
                            seconds, kMaxSeconds);
        return false;
      }
      return true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  error = sawFormat ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
  return false;
}

}  // namespace engine
