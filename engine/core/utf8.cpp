/*
 * Decodes one UTF-8 code point per call, taking the length from the lead byte and then checking
 * each continuation byte; the caller must keep i below text.size().
 */
#include "engine/core/utf8.h"

namespace engine::utf8 {

bool next(std::string_view text, std::size_t& i, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t extra = 0;
  std::uint32_t cp = lead;
  if (lead >= 0x80) {
    if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      ++i;
      return false;
    }
  }
  // A three-byte lead at index 2 of a four-byte text would need index 4, so it fails here.
  if (i + extra >= text.size()) {
    ++i;
    return false;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Indexed by extra: C0 80 decodes to 0, below 0x80, and is refused as overlong.
  static constexpr std::uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  codePoint = cp;
  i += extra + 1;
  return true;
}

}  // namespace engine::utf8
