/*
 * Decodes image files into bottom-up RGBA8 pixels and encodes such pixels as PNG, turning the rows
 * over in both directions.
 */
#include "engine/render/bitmap.h"

#include "engine/platform/file_system.h"
#include "engine/render/font.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine {

bool loadBitmap(const std::string& path, Bitmap& out) {
  out = Bitmap{};
  std::vector<unsigned char> bytes;
  if (!readFileBytes(path, bytes) || bytes.empty()) return false;
  int w = 0, h = 0, n = 0;
  // stb_image keeps this flag per thread, so it is set before each decode and holds on whichever
  // thread runs the load.
  stbi_set_flip_vertically_on_load_thread(1);
  // Asking for 4 channels makes stb expand grey or RGB images to RGBA, so the copy below can count
  // on w * h * 4 bytes.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool writePng(const std::string& path, const Bitmap& image) {
  // A buffer shorter than its stated size is refused, since the row copies below would read past
  // its end.
  if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return false;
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
    return false;
  return static_cast<bool>(FileSystem::write(path, png));
}

}  // namespace engine
