/*
 * Turns WAV bytes or raw sample buffers into clips in the mixer's format, and writes clips back
 * out as 16-bit WAV. loadWav reads a file and hands its bytes to fromWav, which checks the header
 * and lets SDL decode them. The decoded data then goes through convert, which fromFloat and
 * fromInt16 enter directly. A failure at any stage returns null with a reason.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/wav_header.h"

#include "engine/core/log.h"
#include "engine/platform/file_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Either hands the reason to the caller or logs it, not both, so one failure is reported once.
std::shared_ptr<AudioClip> fail(std::string* error, std::string why) {
  if (error)
    *error = std::move(why);
  else
    logError("{}", why);
  return nullptr;
}

// Runs SDL's converter from any SDL format to float at the mixer's rate, keeping mono or
// stereo and folding anything wider down to stereo.
std::shared_ptr<AudioClip> convert(std::string name, SDL_AudioFormat format, int channels,
                                   int frequency, const uint8_t* data, size_t bytes,
                                   std::string* error) {
  // Must come before the frame size is used as a divisor below: zero channels would make it zero.
  if (channels < 1 || channels > 8)
    return fail(error, fmt::format("{}: unsupported channel count {}", name, channels));
  if (frequency <= 0)
    return fail(error, fmt::format("{}: invalid sample rate {}", name, frequency));
  const int outChannels = channels == 1 ? 1 : 2;
  // For example, 16-bit stereo has 16 / 8 * 2 = 4 bytes per frame, so 10 bytes of input are cut to
  // 8.
  const size_t frameBytes =
      static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
  bytes -= bytes % frameBytes;  // a torn last frame is dropped

  SDL_AudioCVT cvt;
  // Negative means an error, 0 that the input already has the target format, rate and channels,
  // and 1 that a conversion must run.
  int needed =
      SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), frequency, AUDIO_F32SYS,
                        static_cast<Uint8>(outChannels), AudioClip::kFrequency);
  if (needed < 0) return fail(error, fmt::format("{}: cannot convert: {}", name, SDL_GetError()));
  std::vector<float> samples;
  if (needed == 0) {
    samples.resize(bytes / sizeof(float));
    if (bytes) std::memcpy(samples.data(), data, bytes);
  } else {
    // SDL counts bytes in an int, and the buffer may grow by len_mult. With len_mult 8 the limit
    // is 2147483647 / 8 = 268435455 input bytes.
    if (bytes > static_cast<size_t>(INT32_MAX / cvt.len_mult))
      return fail(error, fmt::format("{}: sound too long", name));
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, not just
    // the input. The extra float keeps it non-empty when there is no input.
    std::vector<uint8_t> buf(bytes * static_cast<size_t>(cvt.len_mult) + sizeof(float));
    if (bytes) std::memcpy(buf.data(), data, bytes);
    cvt.buf = buf.data();
    if (bytes && SDL_ConvertAudio(&cvt) != 0)
      return fail(error, fmt::format("{}: cannot convert: {}", name, SDL_GetError()));
    // len_cvt is set by SDL_ConvertAudio, which is skipped for empty input; that case gives a clip
    // with no samples.
    size_t outBytes = bytes ? static_cast<size_t>(cvt.len_cvt) : 0;
    outBytes -= outBytes % (sizeof(float) * static_cast<size_t>(outChannels));
    samples.resize(outBytes / sizeof(float));
    if (outBytes) std::memcpy(samples.data(), buf.data(), outBytes);
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), outChannels);
}

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is written as 34 12.
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : m_Name(std::move(name)), m_Samples(std::move(samples)), m_Channels(channels == 2 ? 2 : 1) {
  // Keeps whole frames only: 5 stereo samples become 4, so frames() and the sample count agree.
  m_Samples.resize(m_Samples.size() - m_Samples.size() % static_cast<size_t>(m_Channels));
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::span<const float> samples,
                                                int channels, int frequency, std::string* error) {
  return convert(std::move(name), AUDIO_F32SYS, channels, frequency,
                 reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes(), error);
}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, std::span<const int16_t> samples,
                                                int channels, int frequency, std::string* error) {
  return convert(std::move(name), AUDIO_S16SYS, channels, frequency,
                 reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes(), error);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::filesystem::path& file,
                                              std::string* error) {
  FileContents bytes = FileSystem::read(file.string(), FileKind::Sound);
  if (bytes.outcome != ReadOutcome::Ok)
    return fail(error,
                fmt::format("{}: cannot load WAV: {}", file.string(),
                            bytes.outcome == ReadOutcome::Missing ? "no such file" : bytes.error));
  // A local string catches the reason, so that the file's path can be put in front before it
  // reaches the caller or the log.
  std::string why;
  auto clip = fromWav(file.stem().string(), bytes.data, &why);
  if (!clip) return fail(error, fmt::format("{}: cannot load WAV: {}", file.string(), why));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::string_view bytes,
                                              std::string* error) {
  // Checked before the size is narrowed to int for SDL_RWFromConstMem.
  if (bytes.size() > size_t{INT32_MAX}) return fail(error, "too large");
  if (std::string why; !WavHeader::check(bytes, why)) return fail(error, why);
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close rw, also on failure. On success buf belongs to this function until
  // SDL_FreeWAV; convert copies out of it, so the clip doesn't depend on it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return fail(error, SDL_GetError());
  auto clip = convert(std::move(name), spec.format, spec.channels, spec.freq, buf, len, error);
  SDL_FreeWAV(buf);
  return clip;
}

FileStatus AudioClip::saveWav(const std::filesystem::path& file) const {
  const uint32_t dataBytes = static_cast<uint32_t>(m_Samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the samples.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<uint16_t>(m_Channels));
  put32(out, kFrequency);
  // Bytes per second: 48000 * 2 * 2 = 192000 for stereo. The next field is the bytes per frame, 4
  // for stereo.
  put32(out, kFrequency * 2u * static_cast<uint32_t>(m_Channels));
  put16(out, static_cast<uint16_t>(2 * m_Channels));
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  // SDL reads 16-bit samples as s / 32768; the same scale here makes a save and load lossless
  // up to the 16-bit step.
  for (float s : m_Samples) {
    // 1.0 scales to 32768, one past the 16-bit range, and is clamped to 32767, while -1.0 fits
    // exactly as -32768. NaN and infinities become silence.
    const long v = std::isfinite(s) ? std::clamp(std::lround(s * 32768.0f), -32768L, 32767L) : 0L;
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return AtomicFile::write(file, out);
}

}  // namespace engine
