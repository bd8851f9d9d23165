#include "engine/render/bitmap.h"

#include "engine/platform/file_system.h"
#include "engine/render/png_decoder.h"

#include <stb_image_write.h>

#include <cstring>

namespace engine {

bool loadBitmap(const std::string& path, Bitmap& out, std::string* error) {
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
    for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[stride * (h - 1 - y)], &rows[stride * y], stride);
    out.width = w;
    out.height = h;
    return true;
  }
  if (error) *error = why;
  return false;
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
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, flipped.data(), static_cast<int>(stride)))
    return FileStatus::failure("cannot encode the PNG");
  return FileSystem::write(path, png);
}

}  // namespace engine
