#pragma once
// PNG bytes from a file we cannot trust, to RGBA8. The decoder (stb_image) believes the header's
// size and allocates for it before looking at the data, so the chunks are walked first: the
// signature, every chunk's length against the bytes that follow, and the image's size against
// both a fixed limit and what its compressed data could possibly hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PngDecoder {
 public:
  // Larger than any sprite or texture of ours; 16 M pixels is 64 MiB of RGBA.
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

  // Rows top-down, 4 bytes a pixel. False with the reason when the bytes are not a PNG we take.
  static bool decode(std::string_view bytes, int& width, int& height,
                     std::vector<std::uint8_t>& rgba, std::string& error);
  // The checks alone: on success, `clean` holds the bytes to decode (the same bytes, or a copy
  // without empty IDAT chunks, which are valid PNG but trip the decoder).
  static bool check(std::string_view bytes, int& width, int& height, std::string& clean,
                    std::string& error);
};

}  // namespace engine
