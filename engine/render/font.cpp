/*
 * Turns font file bytes into a FreeType face, renders glyphs into distance-field bitmaps packed on
 * one atlas, and places text as quads over it. The work is lazy: measuring, wrapping and layout
 * all ask glyph() for advances, so even lineWidth() can add to the atlas and raise its version.
 * Metrics and glyphs are held in pixels at kBaseSize and scaled by fontSize / kBaseSize at the
 * end. A load() has to succeed before layout() returns quads.
 */
#include "engine/render/font.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/file_system.h"

#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace engine {

// FreeType checks every table against the file it was given, so a truncated or hostile font
// file is an error at load (or a missing glyph), never a read outside the data.
struct Font::Info {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first because closing a FreeType library also frees the faces opened from it.
  // The null checks let a half-built Info unwind when load() gives up midway.
  ~Info() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// A code point takes at least one byte, so text.size() is enough room for the result. The loop
// relies on utf8::next moving i forward on malformed input as well, or it would not end.
std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint32_t cp = 0;
    out.push_back(utf8::next(text, i, cp) ? cp : 0xFFFD);
  }
  return out;
}

// The output is replaced only when the read succeeds; otherwise the caller's bytes stay as they
// were. An empty result is not treated as an error here, which is why load() tests for it.
bool readFileBytes(const std::string& path, std::vector<unsigned char>& out) {
  FileContents c = FileSystem::read(path, FileKind::Font);
  if (c.outcome != ReadOutcome::Ok) return false;
  out.assign(c.data.begin(), c.data.end());
  return true;
}

// One byte per texel, 1024 x 1024, allocated once at full size. Zero stands for far outside a
// glyph, so unused space draws nothing.
Font::Font() : m_Atlas(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}
// Defined here because Info is complete only in this file, and the unique_ptr needs the whole type
// to delete it.
Font::~Font() = default;

namespace {

constexpr const char* kFontFile = "DejaVuSans.ttf";

// The files looked at first, in order: the player's choice, the copy shipped with the content
// (installed games), packaged assets (Android).
std::vector<std::string> defaultCandidates() {
  std::vector<std::string> c;
  if (const char* env = std::getenv("GRIPDUNK_FONT"); env && *env) c.emplace_back(env);
  c.emplace_back(Content::root() + "/fonts/" + kFontFile);
  c.emplace_back(std::string("fonts/") + kFontFile);
  return c;
}

// A variable that is set but empty counts as unset, which is also how XDG treats its directory
// variables.
std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// Then the font folders of the XDG base directories, the user's before the system's, searched
// by file name: the system font sits in a different subfolder on each distribution, and this
// needs no fontconfig. Relative entries are skipped, as the XDG rules ask.
std::vector<std::filesystem::path> fontFolders() {
  std::vector<std::filesystem::path> folders;
  const std::string home = envOr("HOME", "");
  auto add = [&](const std::filesystem::path& p) {
    if (p.is_absolute()) folders.push_back(p);
  };
  // With neither XDG_DATA_HOME nor HOME set this comes to the relative path "fonts", which add()
  // drops.
  add(std::filesystem::path(envOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share")) /
      "fonts");
  if (!home.empty()) add(std::filesystem::path(home) / ".fonts");
  const std::string dirs = envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  // Splits at colons and skips empty entries. For "/a::/b" the pieces end at 2, 3 and 6: the first
  // gives /a/fonts, the second is empty, and the last has no colon after it, so its end is clamped
  // to the string's length.
  for (size_t start = 0; start <= dirs.size();) {
    const size_t colon = std::min(dirs.find(':', start), dirs.size());
    if (colon > start) add(std::filesystem::path(dirs.substr(start, colon - start)) / "fonts");
    start = colon + 1;
  }
  return folders;
}

std::string searchFontFolders() {
  for (const auto& folder : fontFolders()) {
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; its search just ends
    // and the next folder is tried.
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // Depth 0 is an entry directly in the folder, so files up to five subfolders down are still
      // looked at. This bounds the walk in a deep tree.
      if (it.depth() > 4) it.disable_recursion_pending();
      if (it->path().filename() == kFontFile && it->is_regular_file(ec)) return it->path().string();
    }
  }
  return {};
}

}  // namespace

std::string Font::findDefaultPath() {
  // Opened through SDL rather than the file system, so packaged assets count too.
  for (const auto& path : defaultCandidates()) {
    if (FileSystem::exists(path)) return path;
  }
  return searchFontFolders();
}

// The first path that exists decides: if load() rejects that file, later candidates are not tried.
bool Font::loadDefault() {
  const std::string path = findDefaultPath();
  if (path.empty()) {
    std::string where;
    // The list holds the content path whatever the environment says, so `where` is not empty when
    // the folders are appended with their leading commas.
    for (const auto& c : defaultCandidates()) where += (where.empty() ? "" : ", ") + c;
    for (const auto& f : fontFolders()) where += ", " + f.string() + "/**/" + kFontFile;
    logError(
        "No UI font found (looked at {}); text will not be drawn. Install fonts-dejavu-core "
        "or set GRIPDUNK_FONT to a .ttf file.",
        where);
    return false;
  }
  return load(path);
}

// Works on locals until the last check has passed, so a failed load leaves the font loaded before,
// with its glyphs and atlas, in use.
bool Font::load(const std::string& path) {
  std::vector<unsigned char> data;
  if (!readFileBytes(path, data) || data.empty()) {
    logError("Cannot read font file {}", path);
    return false;
  }
  // FreeType keeps a pointer into the file data, which therefore lives as long as the font.
  auto info = std::make_unique<Info>();
  if (FT_Init_FreeType(&info->library) != 0) {
    logError("Font file {}: the font library cannot start", path);
    return false;
  }
  // The distance field reaches kPadding pixels each way, as the text shader expects.
  FT_Int spread = kPadding;
  // "sdf" renders from outlines and "bsdf" from bitmaps; both get the same reach, and before the
  // first glyph is rendered.
  FT_Property_Set(info->library, "sdf", "spread", &spread);
  FT_Property_Set(info->library, "bsdf", "spread", &spread);
  // FT_Long is 32 bits on some platforms, where a larger size would turn negative in the cast.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max()) ||
      FT_New_Memory_Face(info->library, data.data(), static_cast<FT_Long>(data.size()), 0,
                         &info->face) != 0) {
    logError("Font file {} is not a font that can be read", path);
    return false;
  }
  FT_Face face = info->face;
  // Distance fields are made from outlines, so bitmap-only fonts are turned away. The units per em
  // must not be zero because the scale below divides by them.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(kBaseSize)) != 0) {
    logError("Font file {} is not a scalable font", path);
    return false;
  }
  // Moving a vector hands over its buffer without relocating it, so the pointer FreeType took from
  // data.data() still holds.
  m_FileData = std::move(data);
  m_Info = std::move(info);
  m_Path = path;
  // With 2048 units per em the scale is 48 / 2048 = 0.0234, so an ascender of 1900 units becomes
  // 44.5 pixels. The descender is normally negative, hence the subtraction in the line gap, which
  // is held at zero for fonts whose height is less than their extent.
  m_Scale = kBaseSize / static_cast<float>(face->units_per_EM);
  m_Ascent = static_cast<float>(face->ascender) * m_Scale;
  m_Descent = static_cast<float>(face->descender) * m_Scale;
  const float height = static_cast<float>(face->height) * m_Scale;
  m_LineGap = std::max(0.0f, height - (m_Ascent - m_Descent));
  // Cached glyphs hold atlas coordinates, so the cache, the pixels and the packing position have
  // to be reset together. The version goes up so that the cleared atlas is noticed.
  m_Glyphs.clear();
  std::fill(m_Atlas.begin(), m_Atlas.end(), 0);
  m_ShelfX = m_ShelfY = 1;
  m_ShelfHeight = 0;
  ++m_AtlasVersion;
  return true;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, with an empty texel
// between neighbours so that filtering does not blend them. From a fresh atlas a 40 x 50 glyph
// lands at (1, 1) and the next starts at x = 42; when a row is full the next shelf starts at y =
// 52.
bool Font::place(int w, int h, int& x, int& y) {
  if (m_ShelfX + w + 1 > kAtlasSize) {
    m_ShelfX = 1;
    m_ShelfY += m_ShelfHeight + 1;
    m_ShelfHeight = 0;
  }
  // The width test catches a glyph too wide even for an empty shelf, which starting a new row
  // cannot help.
  if (m_ShelfY + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
  x = m_ShelfX;
  y = m_ShelfY;
  m_ShelfX += w + 1;
  m_ShelfHeight = std::max(m_ShelfHeight, h);
  return true;
}

// Results are cached whatever the outcome, so a glyph that fails is tried once and then stays
// invisible. The reference outlives later insertions, as unordered_map does not move its elements,
// but not the next load().
const Font::Glyph& Font::glyph(std::uint32_t codepoint) {
  auto it = m_Glyphs.find(codepoint);
  if (it != m_Glyphs.end()) return it->second;
  Glyph g;
  if (m_Info) {
    FT_Face face = m_Info->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing-glyph entry. The replacement character is tried instead; if
    // that is absent too, index 0 is what gets drawn.
    if (index == 0 && codepoint != ' ') index = FT_Get_Char_Index(face, 0xFFFD);
    // Hinting would fit the outline to the pixel grid of this one size, while the field is scaled
    // to others. Embedded bitmaps are refused because an outline is needed.
    const bool loaded = FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    if (loaded) {
      // FreeType gives advances in 1/64 pixel: 1984 means 31 pixels.
      const float advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
      // A hostile font can claim any advance; keep layout arithmetic finite and sane.
      g.advance = std::isfinite(advance)
                      ? std::clamp(advance, -16.0f * kBaseSize, 16.0f * kBaseSize)
                      : 0.0f;
    }
    // A space loads but has no points, so it keeps its advance and stays invisible.
    bool drawable = loaded && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
                    face->glyph->outline.n_points > 0;
    if (drawable) {
      // A glyph far larger than its em (a damaged or hostile font) would cost a huge distance
      // field and could never fit the atlas anyway.
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      // In 1/64 pixel: 4 * 48 * 64 = 12288, or 192 pixels a side. The extents are subtracted as
      // doubles because extreme coordinates could overflow FT_Pos.
      const double limit = 4.0 * kBaseSize * 64.0;
      drawable = static_cast<double>(box.xMax) - static_cast<double>(box.xMin) <= limit &&
                 static_cast<double>(box.yMax) - static_cast<double>(box.yMin) <= limit;
    }
    const bool rendered = drawable && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0 &&
                          face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = rendered ? static_cast<int>(bm.width) : 0;
    const int h = rendered ? static_cast<int>(bm.rows) : 0;
    const int xoff = rendered ? face->glyph->bitmap_left : 0;
    const int top = rendered ? face->glyph->bitmap_top : 0;
    int ax = 0, ay = 0;
    if (rendered && w > 0 && h > 0 && bm.buffer) {
      if (place(w, h, ax, ay)) {
        // Rows go into the atlas bottom-up so that v grows with y like the screen does.
        for (int row = 0; row < h; ++row) {
          // The sign of the pitch tells the row order in memory: top row first when positive,
          // bottom row first when negative.
          const unsigned char* src =
              bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch
                            : bm.buffer + static_cast<std::ptrdiff_t>(h - 1 - row) * -bm.pitch;
          const int dst = (ay + (h - 1 - row)) * kAtlasSize + ax;
          std::copy(src, src + w, m_Atlas.begin() + dst);
        }
        ++m_AtlasVersion;
        g.visible = true;
        // bitmap_top is measured from the baseline up to the top edge, so a top of 42 with 50 rows
        // puts the quad's bottom 8 pixels below the baseline. The bitmap already includes the
        // field's padding.
        g.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(top - h));
        g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        g.uv0 = glm::vec2(static_cast<float>(ax), static_cast<float>(ay)) * inv;
        g.uv1 = glm::vec2(static_cast<float>(ax + w), static_cast<float>(ay + h)) * inv;
      } else if (!m_WarnedFull) {
        // Warns once per Font. The glyph keeps its advance, so the text around it does not shift.
        m_WarnedFull = true;
        logWarning("Font atlas is full; some glyphs will be missing");
      }
    }
  }
  return m_Glyphs.emplace(codepoint, g).first->second;
}

// Unscaled kerning comes in font units, so m_Scale brings it to base pixels: -150 units at 2048
// per em is about -3.5. The clamp limits it to one em either way.
float Font::kern(std::uint32_t a, std::uint32_t b) const {
  if (!m_Info || !FT_HAS_KERNING(m_Info->face)) return 0.0f;
  FT_Face face = m_Info->face;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b),
                     FT_KERNING_UNSCALED, &delta) != 0)
    return 0.0f;
  return std::clamp(static_cast<float>(delta.x) * m_Scale, -kBaseSize, kBaseSize);
}

float Font::lineHeight(float fontSize) const {
  return (m_Ascent - m_Descent + m_LineGap) * fontSize / kBaseSize;
}

// Has to add advances and kerning exactly as layout() moves its pen, or wrapping and alignment
// would disagree with the drawn text.
float Font::lineWidth(std::string_view utf8, float fontSize) {
  const auto cps = decodeUtf8(utf8);
  float x = 0.0f;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    x += glyph(cps[i]).advance;
    if (i + 1 < cps.size()) x += kern(cps[i], cps[i + 1]);
  }
  return x * fontSize / kBaseSize;
}

// Returns at least one line, even for empty text, which layout() needs when it computes
// lines.size() - 1. A trailing newline gives a final empty line. Splitting by byte is fine in
// UTF-8, where no multi-byte character contains a space or newline byte.
std::vector<std::string> Font::wrap(std::string_view utf8, float fontSize, float width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view para = utf8.substr(start, end - start);
    // Greedy word wrap: a word that alone is too wide stays on its own line.
    std::string line;
    std::size_t pos = 0;
    while (pos < para.size()) {
      std::size_t next = para.find(' ', pos);
      if (next == std::string_view::npos) next = para.size();
      const std::string_view word = para.substr(pos, next - pos);
      // Repeated spaces between words arrive as empty words and so are kept, while leading ones
      // vanish because the line is still empty.
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // The half pixel of slack keeps rounding from breaking a line in a rectangle that just fits
      // it. A width of zero or less turns wrapping off.
      if (!line.empty() && width > 0.0f && lineWidth(candidate, fontSize) > width + 0.5f) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      pos = next + 1;
    }
    lines.push_back(line);
    if (end == utf8.size()) break;
    start = end + 1;
  }
  return lines;
}

std::vector<Font::PlacedGlyph> Font::layout(std::string_view utf8, float fontSize,
                                            glm::vec2 rectSize, TextAlignH alignH,
                                            TextAlignV alignV) {
  std::vector<PlacedGlyph> out;
  if (!m_Info || fontSize <= 0.0f) return out;
  const float k = fontSize / kBaseSize;
  const auto lines = wrap(utf8, fontSize, rectSize.x);
  const float lh = lineHeight(fontSize);
  const float ascent = m_Ascent * k, descent = m_Descent * k;
  // From the first line's ascent to the last line's descent. In a rectangle 100 high, a block of
  // 60 has its top at 100, 80 or 60 for top, middle and bottom alignment; a taller block spills
  // out.
  const float blockHeight = static_cast<float>(lines.size() - 1) * lh + (ascent - descent);
  float top = rectSize.y;  // top of the text block
  if (alignV == TextAlignV::Middle) top = (rectSize.y + blockHeight) * 0.5f;
  if (alignV == TextAlignV::Bottom) top = blockHeight;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const float baseline = top - ascent - static_cast<float>(li) * lh;
    const float w = lineWidth(lines[li], fontSize);
    float x = 0.0f;
    if (alignH == TextAlignH::Center) x = (rectSize.x - w) * 0.5f;
    if (alignH == TextAlignH::Right) x = rectSize.x - w;
    const auto cps = decodeUtf8(lines[li]);
    for (std::size_t i = 0; i < cps.size(); ++i) {
      const Glyph& g = glyph(cps[i]);
      if (g.visible) {
        PlacedGlyph p;
        p.min = glm::vec2(x, baseline) + g.offset * k;
        p.max = p.min + g.size * k;
        p.uv0 = g.uv0;
        p.uv1 = g.uv1;
        out.push_back(p);
      }
      x += g.advance * k;
      if (i + 1 < cps.size()) x += kern(cps[i], cps[i + 1]) * k;
    }
  }
  return out;
}

}  // namespace engine
