/*
 * Checks how text becomes placed glyphs, how UTF-8 is decoded, how damaged font files are handled
 * and where the default font is looked for. The layout tests share one default font, loaded once
 * for the suite, and are skipped when there is none. The file tests write their own bytes to the
 * temporary folder and load them from there. Tests that replace the log sink put the old one back
 * themselves, since the sink is global.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Loading happens once for the suite and the tests only read the font, so they can share it.
class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The engine lives only until this function returns; the font stays in use after it is gone.
    testsupport::ScopedEngine engine;  // the default font is looked for in the content first
    font = new Font();
    if (!font->loadDefault()) {
      delete font;
      // Null is the sign for SetUp to skip, so a machine without the font does not fail these
      // tests.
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

// Starts inside out, so the first glyph sets both corners. With no glyphs it stays that way, with
// min above max.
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
    // A negative x means that the centre is not checked for this case.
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
    // A margin of 8 lets ink overhang the rectangle a little, since glyph shapes need not start
    // exactly at the pen position.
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
      // y grows upwards here, so text at the top has its highest ink near rect.y, and text at the
      // bottom has its lowest near 0.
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
  const auto oneLine =
      font->layout("one two three four", 30, {2000, 100}, TextAlignH::Left, TextAlignV::Top);
  // Just wide enough for the first two words, so the line has to break before the third.
  const float narrow = font->lineWidth("one two", 30) + 5;
  const auto wrapped =
      font->layout("one two three four", 30, {narrow, 400}, TextAlignH::Left, TextAlignV::Top);
  // Wrapping moves glyphs to other lines but must not lose or add one.
  ASSERT_EQ(oneLine.size(), wrapped.size());
  const Box a = extent(oneLine), b = extent(wrapped);
  EXPECT_LE(b.max.x, narrow + 2);
  EXPECT_GT(b.max.y - b.min.y, 2.5f * font->lineHeight(30) - 30);  // three lines or more
  EXPECT_LT(a.max.y - a.min.y, font->lineHeight(30));
  const auto broken = font->layout("a\na", 30, {500, 500}, TextAlignH::Left, TextAlignV::Top);
  ASSERT_EQ(broken.size(), 2u);
  // The same letter on both lines cancels out its shape, leaving the line spacing. The first line
  // has the larger y, so the difference is positive.
  EXPECT_NEAR(broken[0].max.y - broken[1].max.y, font->lineHeight(30), 3);
}

TEST(FontLoading, MissingFileLogsItsPathAndDrawsNothing) {
  std::vector<std::string> lines;
  auto previous = Log::setSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Font f;
  EXPECT_FALSE(f.load("/nonexistent/NoSuchFont.ttf"));
  // The sink writes to the local vector by reference, so it must be replaced before the test
  // returns.
  Log::setSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
  EXPECT_FALSE(f.loaded());
  EXPECT_TRUE(f.layout("text", 20, {100, 100}, TextAlignH::Left, TextAlignV::Top).empty());
}

// The first string has one character of each length from one to four bytes. For the second, C3 A9
// gives (3 << 6) + 0x29 = 0xE9.
TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x80"),
            (std::vector<std::uint32_t>{'A', 0xE9, 0x20AC, 0x1F3C0}));
  EXPECT_EQ(decodeUtf8("a\xC3"), (std::vector<std::uint32_t>{'a', 0xFFFD}));
  EXPECT_EQ(decodeUtf8("\xFFz"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
  // E2 announces two more bytes, but the parenthesis is not a continuation byte. It must survive
  // as a character of its own and not be swallowed with the broken start.
  EXPECT_EQ(decodeUtf8("\xE2(x"), (std::vector<std::uint32_t>{0xFFFD, '(', 'x'}));
  // An overlong slash and a surrogate are not characters: each byte shows as a replacement.
  EXPECT_EQ(decodeUtf8("\xC0\xAF!"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD, '!'}));
  // Decoded by the bit pattern alone, these three bytes would give 0xD800, the first surrogate.
  EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD, 0xFFFD}));
}

namespace {

// The process id keeps parallel runs apart. Within one run the same name is written over, so a
// path is good only until the next call with that name.
std::string scratchFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("gd_font_" + std::to_string(::getpid()) + "_" + name);
  // The stream is a temporary, closed at the end of this statement, so the bytes are on file
  // before the path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace

// Damaged font files are refused at load or lose glyphs; none may read outside the file (the
// sanitizer build watches that).
using FontFiles = testsupport::EngineTest;

TEST_F(FontFiles, TruncatedAndDamagedFontsNeverCrash) {
  const std::string system = Font::findDefaultPath();
  std::vector<unsigned char> full;
  if (system.empty() || !readFileBytes(system, full))
    GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
  // The damaged files are expected to cause errors, which would only clutter the test output.
  auto old = Log::setSink([](LogLevel, std::string_view) {});
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  for (std::size_t size : {std::size_t{1}, std::size_t{12}, std::size_t{200}, std::size_t{2000},
                           std::size_t{100000}, full.size() / 2, full.size() - 1})
    cases.push_back({"truncated", std::vector<unsigned char>(
                                      full.begin(), full.begin() + static_cast<long>(size))});
  std::vector<unsigned char> scrambled = full;
  // A TrueType file starts with a 12-byte header followed by 16-byte table records. This flips
  // bits in every seventh byte of the first 20 records, offsets 12 to 331, and leaves the header
  // as it was.
  for (std::size_t i = 12; i < 12 + 16 * 20 && i < scrambled.size(); i += 7)
    scrambled[i] ^= 0xA5;  // table directory
  cases.push_back({"scrambled table directory", scrambled});
  cases.push_back({"not a font", std::vector<unsigned char>(5000, 'x')});
  for (const Case& c : cases) {
    Font f;
    const bool ok = f.load(scratchFile("case.ttf", c.bytes));
    // A damaged font may load or be refused; what counts is that the return value and loaded()
    // tell the same story.
    EXPECT_EQ(ok, f.loaded()) << c.what;
    // Whatever loaded lays text out without touching memory it should not.
    const auto glyphs =
        f.layout("Hello, wörld! 0123", 32, {400, 100}, TextAlignH::Center, TextAlignV::Middle);
    // The text has 18 characters, ö being one although it takes two bytes, so more glyphs than
    // that would mean some were made up.
    EXPECT_LE(glyphs.size(), 18u) << c.what;
    if (!ok) {
      EXPECT_TRUE(glyphs.empty()) << c.what;
    }
  }
  Log::setSink(old);
  // The two ends of the table: nothing at all, and the whole file.
  Font empty, whole;
  EXPECT_FALSE(empty.load(scratchFile("empty.ttf", {})));
  EXPECT_TRUE(whole.load(scratchFile("whole.ttf", full)));
}

TEST_F(FontFiles, ATinyGeneratedFontLaysOutItsGlyphs) {
  Font f;
  ASSERT_TRUE(f.load(std::string(GRIPDUNK_TEST_DIR) + "/../fuzz/corpus/font/tiny.ttf"));
  const auto glyphs = f.layout("Hi H", 48, {400, 100}, TextAlignH::Left, TextAlignV::Top);
  EXPECT_EQ(glyphs.size(), 3u);  // the space has no ink
  // The two advances are 600 and 260 units in an em of 1000, so at size 48 the width is 860 * 48 /
  // 1000 = 41.28.
  EXPECT_NEAR(f.lineWidth("Hi", 48), (600.0f + 260.0f) * 48.0f / 1000.0f, 0.5f);
  EXPECT_TRUE(f.glyph('H').visible);
  EXPECT_TRUE(f.glyph('Q').visible);  // missing: drawn as the .notdef box
}

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void set(const char* name, const std::string& value) {
    remember(name);
    setenv(name, value.c_str(), 1);
  }
  void unset(const char* name) {
    remember(name);
    unsetenv(name);
  }
  // Undone from last to first, so a name set twice ends at its oldest value. If it was 1 and was
  // set to 2, then 3, the saved values are 1 and 2; 2 goes back first and 1 last.
  ~ScopedEnv() {
    for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
      if (it->had)
        setenv(it->name.c_str(), it->value.c_str(), 1);
      else
        unsetenv(it->name.c_str());
    }
  }

 private:
  // Must run before the variable changes. The value is copied because a later setenv may
  // invalidate the pointer getenv returned.
  void remember(const char* name) {
    const char* v = std::getenv(name);
    m_Saved.push_back({name, v != nullptr, v ? v : ""});
  }
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> m_Saved;
};

}  // namespace

// No fixed system path: the shipped copy first, then the font folders of the XDG data
// directories, searched by name whatever subfolder a distribution puts the font in.
TEST_F(FontFiles, DefaultFontIsFoundInTheContentThenInTheXdgFontFolders) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("gd_fontdirs_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left.
  fs::remove_all(root);
  const fs::path content = root / "content", home = root / "home", system = root / "system";
  const fs::path deep = system / "fonts" / "truetype" / "dejavu" / "DejaVuSans.ttf";
  fs::create_directories(content);
  fs::create_directories(home);
  fs::create_directories(deep.parent_path());
  // One byte is enough: the search goes by file name and does not open the font to judge it.
  std::ofstream(deep) << "x";
  ScopedEnv env;
  // Both variables are cleared so that the settings of the machine cannot decide the result. With
  // XDG_DATA_HOME unset, the user's fonts are looked for under HOME.
  env.unset("GRIPDUNK_FONT");
  env.unset("XDG_DATA_HOME");
  env.set("HOME", home.string());
  // The search has to pass over a relative entry and a folder that does not exist before it
  // reaches the one with the font.
  env.set("XDG_DATA_DIRS", "relative/ignored:" + (root / "none").string() + ":" + system.string());
  // The content folder has no fonts in it yet, so the first lookup has to go on to the XDG
  // folders.
  Content::setRoot(content.string());
  EXPECT_EQ(Font::findDefaultPath(), deep.string());

  // The user's own folder comes before the system's, the content's copy before both.
  const fs::path mine = home / ".local" / "share" / "fonts" / "DejaVuSans.ttf";
  fs::create_directories(mine.parent_path());
  std::ofstream(mine) << "x";
  EXPECT_EQ(Font::findDefaultPath(), mine.string());
  fs::create_directories(content / "fonts");
  std::ofstream(content / "fonts" / "DejaVuSans.ttf") << "x";
  EXPECT_EQ(Font::findDefaultPath(), (content / "fonts" / "DejaVuSans.ttf").string());

  // Nowhere at all: one error line that says where it looked and what to install.
  fs::remove_all(root);
  std::vector<std::string> lines;
  auto previous = Log::setSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Font f;
  EXPECT_FALSE(f.loadDefault());
  Log::setSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  // The environment still names the deleted folders, so the message can be checked for a path that
  // was searched.
  EXPECT_NE(lines[0].find((system / "fonts").string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("fonts-dejavu-core"), std::string::npos) << lines[0];
}
