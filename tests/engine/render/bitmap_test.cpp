// The CPU mip chain the renderer uploads for sprites.
#include <gtest/gtest.h>

#include "engine/render/bitmap.h"

#include <vector>

using namespace engine;

namespace {

// A one-channel picture spread to RGBA (red = value, green = 255 - value, blue 0, alpha value).
Bitmap gray(int w, int h, const std::vector<int>& values) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int v : values) {
    const auto c = static_cast<std::uint8_t>(v);
    b.rgba.insert(b.rgba.end(), {c, static_cast<std::uint8_t>(255 - v), 0, c});
  }
  return b;
}

std::vector<int> reds(const Bitmap& b) {
  std::vector<int> out;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) out.push_back(b.pixel(x, y)[0]);
  return out;
}

}  // namespace

TEST(BitmapHalfSize, EachPixelIsTheMeanOfTheBlockItCoversOddEdgesIncluded) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<int> in;
    int outW, outH;
    std::vector<int> out;
  };
  const Case cases[] = {
      {"even", 4, 2, {0, 40, 100, 100, 80, 120, 200, 0}, 2, 1, {60, 100}},
      // The odd last column joins the block before it: (10+20+30+40+50+60)/6 = 35.
      {"odd width", 3, 2, {10, 20, 30, 40, 50, 60}, 1, 1, {35}},
      {"odd both", 3, 3, {0, 0, 90, 0, 0, 90, 90, 90, 90}, 1, 1, {50}},
      {"one row", 5, 1, {0, 100, 200, 200, 200}, 2, 1, {50, 200}},
      {"one column", 1, 4, {10, 30, 200, 100}, 1, 2, {20, 150}},
      {"rounds to nearest", 2, 1, {0, 1}, 1, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap half = halfSize(gray(c.w, c.h, c.in));
    ASSERT_EQ(half.width, c.outW);
    ASSERT_EQ(half.height, c.outH);
    EXPECT_EQ(reds(half), c.out);
    // Every channel is averaged the same way, alpha included.
    for (int y = 0; y < half.height; ++y)
      for (int x = 0; x < half.width; ++x) {
        const std::uint8_t* p = half.pixel(x, y);
        EXPECT_NEAR(p[1], 255 - p[0], 1);
        EXPECT_EQ(p[3], p[0]);
      }
  }
}

TEST(BitmapHalfSize, TheChainEndsAtOnePixelAndNothingBadComesOut) {
  // 96 x 40 halves down 48x20, 24x10, 12x5, 6x2, 3x1, 1x1: six levels below the image.
  Bitmap level = gray(96, 40, std::vector<int>(96 * 40, 77));
  int levels = 0;
  for (level = halfSize(level); !level.empty(); level = halfSize(level)) {
    ++levels;
    EXPECT_EQ(level.rgba.size(), static_cast<std::size_t>(level.width) * level.height * 4);
    for (int r : reds(level)) EXPECT_EQ(r, 77);
  }
  EXPECT_EQ(levels, 6);
  EXPECT_TRUE(halfSize(Bitmap{}).empty());
  // Pixels missing for the size stated: nothing is read past the end.
  Bitmap shortOne = gray(4, 4, {1, 2, 3});
  EXPECT_TRUE(halfSize(shortOne).empty());
}
