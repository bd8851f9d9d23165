/*
 * Turns the display's safe area into panel anchors. Each update compares the current area and
 * screen size with those last fitted and refits only when they differ.
 */
#include "game/input/safe_area.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/input/input_api.h"

namespace game {

void SafeArea::SetRefs() { m_UiRect = gameObject()->getComponent<engine::RectTransform>(); }

bool SafeArea::anchorsFor(const engine::ScreenRect& area, glm::vec2 screen, glm::vec2& anchorMin,
                          glm::vec2& anchorMax) {
  // A screen without a size has no fractions to give.
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) {
    engine::logWarning("SafeArea: the screen is {}x{}; keeping the panel's anchors", screen.x,
                       screen.y);
    return false;
  }
  // Anchors are fractions of the screen: an area from y = 100 with height 1800 on a screen 2000
  // high gives 0.05 and 0.95.
  anchorMin = glm::vec2(area.x / screen.x, area.y / screen.y);
  anchorMax = glm::vec2((area.x + area.width) / screen.x, (area.y + area.height) / screen.y);
  return true;
}

void SafeArea::update() {
  if (engine::Display::safeArea() != m_FittedArea ||
      glm::ivec2(engine::Display::width(), engine::Display::height()) != m_FittedScreen)
    updateCanvasRect();
}

void SafeArea::updateCanvasRect() {
  engine::RectTransform* rect = m_UiRect.get();
  // Recorded before the early returns, so a missing panel or a screen without a size is tried
  // again after the next change, not every frame.
  m_FittedArea = engine::Display::safeArea();
  m_FittedScreen = {engine::Display::width(), engine::Display::height()};
  if (!rect) return;
  const glm::vec2 screen(static_cast<float>(engine::Display::width()),
                         static_cast<float>(engine::Display::height()));
  glm::vec2 lo, hi;
  if (!anchorsFor(m_FittedArea, screen, lo, hi)) return;
  rect->setAnchorMin(lo);
  rect->setAnchorMax(hi);
}

}  // namespace game
