// Image files: whatever the bytes, the decoder refuses them or gives an image within the limits,
// never allocating for a size the bytes cannot hold (scripts/fuzz runs this with a malloc limit).
#include <cstdlib>

#include "engine/render/png_decoder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::scratch();  // quiet logs
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  if (engine::PngDecoder::decode(fuzzsupport::text(data, size), w, h, rgba, error)) {
    if (w <= 0 || h <= 0 || w > engine::PngDecoder::kMaxSide || h > engine::PngDecoder::kMaxSide)
      std::abort();
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) std::abort();
  } else if (error.empty() || !rgba.empty()) {
    std::abort();
  }
  return 0;
}
