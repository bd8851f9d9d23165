#pragma once
// RGBA8 pixels in memory (textures, read-back frames), PNG files in and out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/atomic_file.h"

namespace engine {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows bottom-up, like GL reads them back
  bool empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Loads a PNG (PngDecoder); false (the image left empty, the reason in *error) when the file
// is missing or bad.
bool loadBitmap(const std::string& path, Bitmap& out, std::string* error = nullptr);
// Writes a PNG (AtomicFile::write: never over a device, a FIFO or a directory); the failure
// says why.
FileStatus writePng(const std::string& path, const Bitmap& image);
// The next mipmap level: half the size in each direction (rounded down, at least 1), each pixel
// the mean of the 2 x 2 block it covers (the last row or column of an odd size folds into its
// neighbour's block). Empty for an empty image or a 1 x 1 one.
Bitmap halfSize(const Bitmap& image);

}  // namespace engine
