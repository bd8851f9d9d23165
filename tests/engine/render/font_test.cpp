#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font.h"

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font = new Font();
    if (!font->loadDefault()) {
      delete font;
      font = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  void SetUp() override {
    if (!font) GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
  }
  static Font* font;
};
Font* FontTest::font = nullptr;

struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
};
Box extent(const std::vector<Font::PlacedGlyph>& glyphs) {
  Box b;
  for (const auto& g : glyphs) {
    b.min = glm::min(b.min, g.min);
    b.max = glm::max(b.max, g.max);
  }
  return b;
}

}  // namespace

TEST_F(FontTest, AlignmentPlacesTheTextInsideTheRectangle) {
  const glm::vec2 rect(400, 200);
  struct Case {
    TextAlignH h;
    TextAlignV v;
    glm::vec2 expectCentre;  // where the ink's centre should be, roughly
  };
  const Case cases[] = {
      {TextAlignH::Left, TextAlignV::Top, {-1, -1}},
      {TextAlignH::Center, TextAlignV::Middle, {200, 100}},
      {TextAlignH::Right, TextAlignV::Bottom, {-1, -1}},
  };
  for (const Case& c : cases) {
    const auto glyphs = font->layout("Hello", 40, rect, c.h, c.v);
    ASSERT_EQ(glyphs.size(), 5u);
    const Box b = extent(glyphs);
    EXPECT_GE(b.min.x, -8);
    EXPECT_LE(b.max.x, rect.x + 8);
    EXPECT_GE(b.min.y, -8);
    EXPECT_LE(b.max.y, rect.y + 8);
    if (c.h == TextAlignH::Left) {
      EXPECT_LT(b.min.x, 12);
    }
    if (c.h == TextAlignH::Right) {
      EXPECT_GT(b.max.x, rect.x - 12);
    }
    if (c.v == TextAlignV::Top) {
      EXPECT_GT(b.max.y, rect.y - 20);
    }
    if (c.v == TextAlignV::Bottom) {
      EXPECT_LT(b.min.y, 20);
    }
    if (c.expectCentre.x > 0) {
      EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, c.expectCentre.x, 6);
      EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, c.expectCentre.y, 10);
    }
  }
}

TEST_F(FontTest, SizeScalesAndLinesWrapAtTheWidth) {
  EXPECT_NEAR(font->lineWidth("Score", 60), font->lineWidth("Score", 30) * 2, 0.01f);
  const auto oneLine = font->layout("one two three four", 30, {2000, 100}, TextAlignH::Left, TextAlignV::Top);
  const float narrow = font->lineWidth("one two", 30) + 5;
  const auto wrapped = font->layout("one two three four", 30, {narrow, 400}, TextAlignH::Left, TextAlignV::Top);
  ASSERT_EQ(oneLine.size(), wrapped.size());
  const Box a = extent(oneLine), b = extent(wrapped);
  EXPECT_LE(b.max.x, narrow + 2);
  EXPECT_GT(b.max.y - b.min.y, 2.5f * font->lineHeight(30) - 30);  // three lines or more
  EXPECT_LT(a.max.y - a.min.y, font->lineHeight(30));
  const auto broken = font->layout("a\na", 30, {500, 500}, TextAlignH::Left, TextAlignV::Top);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_NEAR(broken[0].max.y - broken[1].max.y, font->lineHeight(30), 3);
}

TEST(FontLoading, MissingFileLogsItsPathAndDrawsNothing) {
  std::vector<std::string> lines;
  auto previous = Log::setSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Font f;
  EXPECT_FALSE(f.load("/nonexistent/NoSuchFont.ttf"));
  Log::setSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
  EXPECT_FALSE(f.loaded());
  EXPECT_TRUE(f.layout("text", 20, {100, 100}, TextAlignH::Left, TextAlignV::Top).empty());
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x80"),
            (std::vector<std::uint32_t>{'A', 0xE9, 0x20AC, 0x1F3C0}));
  EXPECT_EQ(decodeUtf8("a\xC3"), (std::vector<std::uint32_t>{'a', 0xFFFD}));
  EXPECT_EQ(decodeUtf8("\xFFz"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
  EXPECT_EQ(decodeUtf8("\xE2(x"), (std::vector<std::uint32_t>{0xFFFD, '(', 'x'}));
}
