/*
 * Works out the canvas scale from the screen size and the settings. The setters and the enable and
 * disable hooks all end in changed(), which has the Canvas on the same object refresh at once.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

float CanvasScaler::matchedScale(glm::vec2 screen, glm::vec2 reference, float weighting) {
  // The negated tests also catch NaN, so the divisions and log2 below only see positive sizes.
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f))
    return 1.0f;
  const float w = std::clamp(weighting, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  // With reference 1080x1920 and screen 2160x1920 the logs are 1 and 0; weighting 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(logW + (logH - logW) * w);
}

float CanvasScaler::scaleFactorFor(glm::vec2 screen) const {
  if (m_UiScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor;
  return matchedScale(screen, m_ReferenceResolution, m_MatchWidthOrHeight);
}

void CanvasScaler::changed() {
  // With no object or no Canvas on it, the new setting is only stored.
  if (Canvas* c = gameObject() ? gameObject()->getComponent<Canvas>() : nullptr) {
    c->markDirty();
    c->refresh();
  }
}

void CanvasScaler::onEnable() { changed(); }
void CanvasScaler::onDisable() { changed(); }

void CanvasScaler::setUiScaleMode(ScaleMode mode) {
  m_UiScaleMode = mode;
  changed();
}
void CanvasScaler::setReferenceResolution(glm::vec2 resolution) {
  m_ReferenceResolution = resolution;
  changed();
}
void CanvasScaler::setMatchWidthOrHeight(float weighting) {
  m_MatchWidthOrHeight = weighting;
  changed();
}
void CanvasScaler::setScaleFactor(float factor) {
  m_ScaleFactor = factor;
  changed();
}

}  // namespace engine
