// PNG files we cannot trust: the signature, the chunk lengths and the image size are checked
// before the decoder allocates anything.
#include "engine/render/png_decoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/render/bitmap.h"
#include "tests/engine/platform/scratch.h"

using engine::PngDecoder;

namespace {

// A 3x2 RGBA image, each pixel its own colour.
std::string smallPng(std::vector<uint8_t>* pixels = nullptr) {
  // 24 bytes; the largest value is 23 * 11 = 253, so none wraps and no two bytes are equal.
  std::vector<uint8_t> px(3 * 2 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 11);
  if (pixels) *pixels = px;
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
      },
      &out, 3, 2, 4, px.data(), 3 * 4);
  return out;
}

// Writes the most significant byte first, as PNG stores its integers. It overwrites four existing
// bytes, so the string keeps its size, and the chunk's checksum is left as it was.
void putBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The offset of the first chunk of that type.
size_t chunkAt(const std::string& png, const char* type) {
  // Starts after the 8-byte signature. Each chunk takes 12 bytes besides its data: length, type
  // and checksum, four each. The offset returned is that of the length field, with the type four
  // bytes later.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t len = 0;
    for (int i = 0; i < 4; ++i) len = len << 8 | static_cast<uint8_t>(png[at + i]);
    if (png.compare(at + 4, 4, type) == 0) return at;
    at += 12 + len;
  }
  return std::string::npos;
}

TEST(PngDecoder, RefusesWhatItCannotTrustBeforeDecoding) {
  const std::string good = smallPng();
  std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(100, '\0');
  std::string huge = good;  // 16000 x 16000 in the header: 2 GB if decoded
  // The width sits at 16, after the signature (8), the header chunk's length (4) and its type (4);
  // the height follows at 20.
  putBe32(huge, 16, 16000);
  putBe32(huge, 20, 16000);
  std::string thin = good;  // 2000 x 2000 pixels could not come out of a few dozen bytes
  putBe32(thin, 16, 2000);
  putBe32(thin, 20, 2000);
  std::string longChunk = good;
  // chunkAt gives the length field itself, so this replaces the length: 0x7FFFFFF0 is the
  // 2147483632 in the expected message.
  putBe32(longChunk, chunkAt(good, "IDAT"), 0x7FFFFFF0);
  const std::string noHeader = good.substr(0, 8) + good.substr(chunkAt(good, "IDAT"));

  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // The last case keeps 40 bytes: signature and header chunk end at 8 + 25 = 33, leaving 7 of the
  // 8 bytes that hold the next length and type.
  const Case cases[] = {
      {"a JPEG", jpeg, "not a PNG file"},
      {"empty", "", "not a PNG file"},
      {"16000 x 16000", huge, "is 16000x16000 pixels, larger than the 8192x8192"},
      {"more pixels than its data can hold", thin, "more than its"},
      {"a chunk longer than the file", longChunk,
       "claims 2147483632 bytes, more than the file holds"},
      {"no header", noHeader, "does not begin with its header chunk"},
      {"cut inside a chunk header", good.substr(0, 40), "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_FALSE(PngDecoder::decode(c.bytes, w, h, rgba, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(rgba.empty());
  }
}

TEST(PngDecoder, AnEmptyImageDataChunkIsValidAndDecodesTheSame) {
  // Valid PNG, but stb_image works on a null buffer for it (UBSan stops there).
  std::vector<uint8_t> pixels;
  const std::string good = smallPng(&pixels);
  const size_t idat = chunkAt(good, "IDAT");
  // The explicit size of 12 is needed because the literal begins with zero bytes, where a plain C
  // string would end.
  const std::string withEmpty =
      good.substr(0, idat) + std::string("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12) + good.substr(idat);
  for (const std::string& bytes : {good, withEmpty}) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(PngDecoder::decode(bytes, w, h, rgba, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgba, pixels);
  }
}

TEST(PngDecoder, SpritesOnDiskGoThroughTheSameChecks) {
  const auto dir = scratch::makeTempDir();
  // The name says PNG but the bytes start like a JPEG, so the refusal must come from the content.
  scratch::spit(dir / "photo.png", "\xFF\xD8\xFF\xE0" + std::string(100, '\0'));
  engine::Bitmap image;
  std::string error;
  EXPECT_FALSE(engine::loadBitmap((dir / "photo.png").string(), image, &error));
  EXPECT_NE(error.find("not a PNG file"), std::string::npos) << error;
  // This device never reaches an end of file, so it has to be refused by its kind and not by
  // reading it through.
  EXPECT_FALSE(engine::loadBitmap("/dev/zero", image, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(image.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
