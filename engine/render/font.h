#pragma once
// The UI font: a TrueType or OpenType file rasterised by FreeType into signed-distance glyphs on
// one atlas, so one bitmap serves every text size crisply. Glyphs are made on first use. The atlas
// lives on the CPU; the renderer uploads it when its version changes.
#include "engine/render/render_frame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font {
 public:
  static constexpr float kBaseSize = 48.0f;  // em size in pixels the distance field is made at
  static constexpr int kPadding = 6;         // distance field reach around each glyph, base pixels
  static constexpr int kAtlasSize = 1024;

  struct Glyph {
    bool visible = false;  // false for blanks and glyphs that did not fit
    glm::vec2 offset{
        0.0f};  // bottom-left of the quad from the pen on the baseline, base pixels, y up
    glm::vec2 size{0.0f};            // base pixels
    glm::vec2 uv0{0.0f}, uv1{0.0f};  // uv0 at the quad's bottom-left
    float advance = 0.0f;            // base pixels
  };

  struct PlacedGlyph {
    glm::vec2 min, max;  // in the rectangle's pixels, origin at its bottom-left, y up
    glm::vec2 uv0, uv1;
  };

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Candidates in order: $GRIPDUNK_FONT, fonts/DejaVuSans.ttf under the content root and among
  // packaged assets, then DejaVuSans.ttf anywhere under the XDG data directories' fonts/
  // folders (the user's, then /usr/local/share and /usr/share). Empty when none exists.
  static std::string findDefaultPath();
  // Loads a TrueType file; on failure logs an error naming the path and returns false.
  bool load(const std::string& path);
  // Loads the default font, logging a clear error listing where it looked when none exists.
  bool loadDefault();
  bool loaded() const { return m_Info != nullptr; }
  const std::string& path() const { return m_Path; }

  const Glyph& glyph(std::uint32_t codepoint);
  float lineHeight(float fontSize) const;
  float lineWidth(std::string_view utf8, float fontSize);
  // Lays the text out in a rectangle of the given size: lines break at '\n' and wrap at
  // word boundaries when wider than the rectangle.
  std::vector<PlacedGlyph> layout(std::string_view utf8, float fontSize, glm::vec2 rectSize,
                                  TextAlignH alignH, TextAlignV alignV);

  const std::vector<std::uint8_t>& atlas() const { return m_Atlas; }
  int atlasVersion() const { return m_AtlasVersion; }

 private:
  struct Info;
  bool place(int w, int h, int& x, int& y);
  float kern(std::uint32_t a, std::uint32_t b) const;
  std::vector<std::string> wrap(std::string_view utf8, float fontSize, float width);

  std::unique_ptr<Info> m_Info;
  std::string m_Path;
  std::vector<unsigned char> m_FileData;
  float m_Scale = 1.0f;                                       // font units to base pixels
  float m_Ascent = 0.0f, m_Descent = 0.0f, m_LineGap = 0.0f;  // base pixels
  std::unordered_map<std::uint32_t, Glyph> m_Glyphs;
  std::vector<std::uint8_t> m_Atlas;
  int m_AtlasVersion = 0;
  int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
  bool m_WarnedFull = false;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

// Reads a whole file through SDL (which also reaches Android's packaged assets).
bool readFileBytes(const std::string& path, std::vector<unsigned char>& out);

}  // namespace engine
