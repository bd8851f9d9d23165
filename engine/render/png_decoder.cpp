/*
 * Turns PNG bytes into RGBA8 pixels in two steps. check() walks the chunks without decompressing
 * anything, takes the size from the header and writes the bytes for the decoder into `clean`.
 * decode() runs it first and hands `clean`, not the caller's bytes, to stb_image. Either one fails
 * by returning false with the reason in `error`.
 */
#include "engine/render/png_decoder.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Deflate cannot expand its input by more than about 1032 times.
constexpr uint64_t kMaxInflateRatio = 1032;

// PNG stores its integers big-endian. Each byte goes through uint8_t because a plain char may be
// signed. The caller makes sure that four bytes are there.
uint32_t be32(std::string_view b, size_t at) {
  return (uint32_t{static_cast<uint8_t>(b[at])} << 24) |
         (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) |
         uint32_t{static_cast<uint8_t>(b[at + 3])};
}

int channelsOf(uint8_t colourType) {
  switch (colourType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette
    case 4: return 2;  // grey + alpha
    case 6: return 4;  // RGBA
  }
  // 0 marks an unknown colour type, which check() refuses.
  return 0;
}

}  // namespace

bool PngDecoder::check(std::string_view bytes, int& width, int& height, std::string& clean,
                       std::string& error) {
  if (bytes.size() < kSignature.size() || bytes.substr(0, kSignature.size()) != kSignature) {
    error = "not a PNG file (it does not start with the PNG signature)";
    return false;
  }
  size_t at = kSignature.size();
  uint64_t idat = 0;
  bool emptyIdat = false, sawHeader = false, sawEnd = false;
  int bitDepth = 0, channels = 0;
  while (at < bytes.size() && !sawEnd) {
    // The smallest chunk has 12 bytes: length, type and checksum of 4 each, with no data.
    if (bytes.size() - at < 12) {
      error = fmt::format("the PNG file is cut short at byte {}", at);
      return false;
    }
    const uint32_t length = be32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    // The test above leaves at least 12 bytes, so this subtraction cannot wrap below zero.
    if (length > bytes.size() - at - 12) {
      error = fmt::format("PNG chunk \"{}\" at byte {} claims {} bytes, more than the file holds",
                          std::string(type.begin(), type.end()), at, length);
      return false;
    }
    // Only the first chunk gets here, so the header must come before everything else.
    if (!sawHeader) {
      if (type != "IHDR" || length != 13) {
        error = "the PNG file does not begin with its header chunk";
        return false;
      }
      const uint32_t w = be32(bytes, at + 8), h = be32(bytes, at + 12);
      bitDepth = static_cast<uint8_t>(bytes[at + 16]);
      channels = channelsOf(static_cast<uint8_t>(bytes[at + 17]));
      if (w == 0 || h == 0 || channels == 0 || bitDepth == 0) {
        error = "the PNG header is not valid";
        return false;
      }
      if (w > kMaxSide || h > kMaxSide || uint64_t{w} * h > static_cast<uint64_t>(kMaxPixels)) {
        error = fmt::format(
            "the PNG image is {}x{} pixels, larger than the {}x{} (and {} pixels) we load", w, h,
            kMaxSide, kMaxSide, kMaxPixels);
        return false;
      }
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      sawHeader = true;
    }
    if (type == "IDAT") {
      idat += length;
      emptyIdat = emptyIdat || length == 0;
    }
    // The walk ends at IEND, or at the end of the bytes when there is none.
    sawEnd = type == "IEND";
    at += 12 + length;
  }
  if (!sawHeader) {
    error = "the PNG file holds no header chunk";
    return false;
  }
  const size_t end = at;
  // Each row is a filter byte and its pixels; compressed data that small cannot fill them.
  const uint64_t rowBytes = 1 + (uint64_t(width) * uint64_t(channels) * uint64_t(bitDepth) + 7) / 8;
  // For example, 100x100 RGBA at 8 bits has rows of 1 + 400 bytes, 40100 in all: 37 bytes of IDAT
  // allow 39208 and are refused, 38 allow 40240 and pass.
  if (uint64_t(height) * rowBytes > idat * kMaxInflateRatio + 1024) {
    error = fmt::format(
        "the PNG image claims {}x{} pixels, more than its {} bytes of image data can hold", width,
        height, idat);
    return false;
  }
  if (!emptyIdat) {
    clean.assign(bytes.data(), bytes.size());
    return true;
  }
  // Empty IDAT chunks add nothing to the image data: leave them out.
  clean.assign(bytes.data(), kSignature.size());
  // The first walk has checked every length up to `end`, so this one needs no bounds tests.
  // Whatever follows IEND is dropped.
  for (size_t i = kSignature.size(); i < end;) {
    const uint32_t length = be32(bytes, i);
    if (!(length == 0 && bytes.substr(i + 4, 4) == "IDAT"))
      clean.append(bytes.data() + i, 12 + length);
    i += 12 + length;
  }
  return true;
}

bool PngDecoder::decode(std::string_view bytes, int& width, int& height,
                        std::vector<std::uint8_t>& rgba, std::string& error) {
  std::string clean;
  if (!check(bytes, width, height, clean, error)) return false;
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; `n` receives the file's own channel count
  // and is not used.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(clean.data()),
                                        static_cast<int>(clean.size()), &w, &h, &n, 4);
  if (!data) {
    error = fmt::format("the PNG image cannot be decoded ({})", stbi_failure_reason());
    return false;
  }
  width = w;
  height = h;
  // The pixels are copied out because the buffer belongs to stb_image and is freed next.
  rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
