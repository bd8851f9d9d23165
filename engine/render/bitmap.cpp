/*
 * Converts between PNG files and in-memory pixels, and shrinks images for mipmaps. Loading and
 * writing both reverse the row order, because PNG stores the top row first and Bitmap the bottom
 * row first. Files go through FileSystem as whole byte strings, so decoding and encoding work
 * purely in memory.
 */
#include "engine/render/bitmap.h"

#include <algorithm>

#include "engine/platform/file_system.h"
#include "engine/render/png_decoder.h"

#include <stb_image_write.h>

#include <cstring>

namespace engine {

bool loadBitmap(const std::string& path, Bitmap& out, std::string* error) {
  // Cleared before anything can fail, so a caller reusing a Bitmap never sees the previous pixels
  // after a false return.
  out = Bitmap{};
  FileContents bytes = FileSystem::read(path, FileKind::Image);
  std::string why;
  std::vector<std::uint8_t> rows;
  int w = 0, h = 0;
  if (bytes.outcome != ReadOutcome::Ok) {
    why = bytes.outcome == ReadOutcome::Missing ? "it does not exist" : bytes.error;
  } else if (PngDecoder::decode(bytes.data, w, h, rows, why)) {
    // PNG rows run top-down; ours run bottom-up.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    out.rgba.resize(rows.size());
    // With h = 3, decoded row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < h; ++y)
      std::memcpy(&out.rgba[stride * (h - 1 - y)], &rows[stride * y], stride);
    out.width = w;
    out.height = h;
    return true;
  }
  if (error) *error = why;
  return false;
}

Bitmap halfSize(const Bitmap& image) {
  Bitmap out;
  if (image.empty() || (image.width == 1 && image.height == 1)) return out;
  // The sums below index rgba by width and height alone, so a buffer shorter than they promise
  // would be read past its end.
  if (image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return out;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Source columns [x0, x1) and rows [y0, y1) of each output pixel; an odd size's last column
  // or row joins the block before it, so no source pixel is dropped.
  auto span = [](int i, int outSize, int inSize, int& from, int& to) {
    // An input 5 wide gives 2 outputs: pixel 0 takes columns [0, 2) and pixel 1, being the last,
    // [2, 5). An input 1 wide gives [0, 1).
    from = std::min(i * 2, inSize - 1);
    to = i == outSize - 1 ? inSize : std::min(from + 2, inSize);
  };
  for (int y = 0; y < out.height; ++y) {
    int y0 = 0, y1 = 0;
    span(y, out.height, image.height, y0, y1);
    for (int x = 0; x < out.width; ++x) {
      int x0 = 0, x1 = 0;
      span(x, out.width, image.width, x0, x1);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = image.pixel(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
      std::uint8_t* q = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3, where plain
      // division would give 2. A full block of 255s still gives 255.
      for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

FileStatus writePng(const std::string& path, const Bitmap& image) {
  if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return FileStatus::failure("no image to write");
  // PNG rows run top-down; ours run bottom-up.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> flipped(stride * image.height);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[stride * y], &image.rgba[stride * (image.height - 1 - y)], stride);
  std::string png;
  // Captures nothing so that it converts to the plain function pointer stb takes; the string
  // arrives through the context pointer, and appending copes with output delivered in several
  // pieces.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, flipped.data(),
                              static_cast<int>(stride)))
    return FileStatus::failure("cannot encode the PNG");
  // Reached only with a complete PNG, so a failed encoding leaves the file at path untouched.
  return FileSystem::write(path, png);
}

}  // namespace engine
