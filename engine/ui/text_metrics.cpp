#include "engine/ui/text_metrics.h"

#include "engine/render/font.h"

namespace engine::text_metrics {

namespace {
// Advances only: the glyphs are laid out as the renderer's font lays them out. One per process,
// loaded once (a failure is logged once by the font and the estimate takes over).
Font* font() {
  static Font f;
  static const bool loaded = f.loadDefault();
  return loaded ? &f : nullptr;
}
}  // namespace

float lineWidth(std::string_view utf8, float fontSize) {
  if (!(fontSize > 0.0f) || utf8.empty()) return 0.0f;
  if (Font* f = font()) return f->lineWidth(utf8, fontSize);
  return 0.6f * fontSize * static_cast<float>(decodeUtf8(utf8).size());
}

}  // namespace engine::text_metrics
