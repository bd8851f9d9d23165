#include "engine/render/font.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/platform/file_system.h"

#include <SDL2/SDL.h>
#include <stb_truetype.h>

#include <cstdlib>

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
};

std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t cp = c;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
      } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
      } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
      } else {
        extra = -1;
      }
    }
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool readFileBytes(const std::string& path, std::vector<unsigned char>& out) {
  FileContents c = FileSystem::read(path);
  if (c.outcome != ReadOutcome::Ok) return false;
  out.assign(c.data.begin(), c.data.end());
  return true;
}

Font::Font() : atlas_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}
Font::~Font() = default;

namespace {
std::vector<std::string> defaultCandidates() {
  std::vector<std::string> c;
  if (const char* env = std::getenv("GRIPDUNK_FONT"); env && *env) c.emplace_back(env);
  c.emplace_back(Content::root() + "/fonts/DejaVuSans.ttf");
  c.emplace_back("fonts/DejaVuSans.ttf");  // packaged assets (Android)
  c.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return c;
}
}  // namespace

std::string Font::findDefaultPath() {
  // Opened through SDL rather than the file system, so packaged assets count too.
  for (const auto& path : defaultCandidates()) {
    if (FileSystem::exists(path)) return path;
  }
  return {};
}

bool Font::loadDefault() {
  const std::string path = findDefaultPath();
  if (path.empty()) {
    std::string where;
    for (const auto& c : defaultCandidates()) where += (where.empty() ? "" : ", ") + c;
    logError("No UI font found (looked at {}); text will not be drawn. Install fonts-dejavu-core "
             "or set GRIPDUNK_FONT to a .ttf file.", where);
    return false;
  }
  return load(path);
}

bool Font::load(const std::string& path) {
  std::vector<unsigned char> data;
  if (!readFileBytes(path, data) || data.empty()) {
    logError("Cannot read font file {}", path);
    return false;
  }
  // stbtt keeps a pointer into the file data, which therefore lives as long as the font.
  auto info = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, data.data(), offset)) {
    logError("Font file {} is not a TrueType font", path);
    return false;
  }
  fileData_ = std::move(data);
  info_ = std::move(info);
  path_ = path;
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, kBaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(gap) * scale_;
  glyphs_.clear();
  std::fill(atlas_.begin(), atlas_.end(), 0);
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++atlasVersion_;
  return true;
}

bool Font::place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Font::Glyph& Font::glyph(std::uint32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (info_) {
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    if (index == 0 && codepoint != ' ') index = stbtt_FindGlyphIndex(&info_->font, 0xFFFD);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    const float distScale = 128.0f / static_cast<float>(kPadding);
    unsigned char* sdf = stbtt_GetGlyphSDF(&info_->font, scale_, index, kPadding, 128, distScale, &w, &h,
                                           &xoff, &yoff);
    int ax = 0, ay = 0;
    if (sdf && w > 0 && h > 0) {
      if (place(w, h, ax, ay)) {
        // Rows go into the atlas bottom-up so that v grows with y like the screen does.
        for (int row = 0; row < h; ++row) {
          const int dst = (ay + (h - 1 - row)) * kAtlasSize + ax;
          std::copy(sdf + row * w, sdf + (row + 1) * w, atlas_.begin() + dst);
        }
        ++atlasVersion_;
        g.visible = true;
        g.offset = glm::vec2(static_cast<float>(xoff), -static_cast<float>(yoff + h));
        g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        g.uv0 = glm::vec2(static_cast<float>(ax), static_cast<float>(ay)) * inv;
        g.uv1 = glm::vec2(static_cast<float>(ax + w), static_cast<float>(ay + h)) * inv;
      } else if (!warnedFull_) {
        warnedFull_ = true;
        logWarning("Font atlas is full; some glyphs will be missing");
      }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
  }
  return glyphs_.emplace(codepoint, g).first->second;
}

float Font::kern(std::uint32_t a, std::uint32_t b) const {
  if (!info_) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
         scale_;
}

float Font::lineHeight(float fontSize) const {
  return (ascent_ - descent_ + lineGap_) * fontSize / kBaseSize;
}

float Font::lineWidth(std::string_view utf8, float fontSize) {
  const auto cps = decodeUtf8(utf8);
  float x = 0.0f;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    x += glyph(cps[i]).advance;
    if (i + 1 < cps.size()) x += kern(cps[i], cps[i + 1]);
  }
  return x * fontSize / kBaseSize;
}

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
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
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

std::vector<Font::PlacedGlyph> Font::layout(std::string_view utf8, float fontSize, glm::vec2 rectSize,
                                            TextAlignH alignH, TextAlignV alignV) {
  std::vector<PlacedGlyph> out;
  if (!info_ || fontSize <= 0.0f) return out;
  const float k = fontSize / kBaseSize;
  const auto lines = wrap(utf8, fontSize, rectSize.x);
  const float lh = lineHeight(fontSize);
  const float ascent = ascent_ * k, descent = descent_ * k;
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
