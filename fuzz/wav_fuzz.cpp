// Sound files: whatever the bytes, loading refuses them with a reason or gives a clip no longer
// than the limit, never allocating for a length the bytes cannot hold (scripts/fuzz runs this
// with a malloc limit).
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::scratch();  // quiet logs, and SDL's audio conversion needs no device
  std::string error;
  auto clip = engine::AudioClip::fromWav("fuzz", fuzzsupport::text(data, size), &error);
  if (clip) {
    // The converter may add a few frames at the edges; far more would mean the check is wrong.
    if (clip->length() > engine::WavHeader::kMaxSeconds + 1.0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
