#include "game/input/safe_area.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/input/input_api.h"

ENGINE_REGISTER(SafeArea, "SafeArea") { t.field("m_UiRect", &SafeArea::m_UiRect); }

void SafeArea::SetRefs() { m_UiRect = gameObject()->getComponent<engine::RectTransform>(); }

void SafeArea::updateCanvasRect() {
  engine::RectTransform* rect = m_UiRect.get();
  if (!rect) return;
  const float W = static_cast<float>(engine::Display::width());
  const float H = static_cast<float>(engine::Display::height());
  // A screen without a size has no fractions to give: the authored anchors stay.
  if (!(W > 0.0f) || !(H > 0.0f)) {
    engine::logWarning("SafeArea: the screen is {}x{}; keeping the panel's anchors", W, H);
    return;
  }
  const engine::ScreenRect area = engine::Display::safeArea();
  rect->setAnchorMin({area.x / W, area.y / H});
  rect->setAnchorMax({(area.x + area.width) / W, (area.y + area.height) / H});
}
