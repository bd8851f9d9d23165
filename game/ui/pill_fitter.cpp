/*
 * Measures the room between the pill's left edge and the parent's centre, then sets the pill's
 * width and the label's font size to suit. lateUpdate refits only when the text or the room
 * differs from the last fit. Text is measured at the size read in awake, not the current one, so
 * repeated shrinking doesn't add up.
 */
#include "game/ui/pill_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/text_metrics.h"

namespace game {

void PillFitter::resolveReferences() {
  if (!m_Label) m_Label = gameObject()->getComponentInChildren<engine::Text>(true);
}

void PillFitter::awake() {
  if (engine::Text* label = m_Label.get()) m_FontSize = label->fontSize();
  fit();
}

float PillFitter::maxWidth() const {
  const auto* rect = gameObject()->getComponent<engine::RectTransform>();
  engine::Transform* parent = rect ? rect->transform().parent() : nullptr;
  const auto* box = parent ? parent->gameObject()->getComponent<engine::RectTransform>() : nullptr;
  if (!rect || !box) return m_MinWidth;
  // The pill's left edge and the centre line, both from the parent's left edge.
  const engine::Rect outer = box->rect();
  const float left = rect->transform().localPosition().x + rect->rect().min.x - outer.min.x;
  // In a parent 800 wide with the pill's left edge 20 in, the room is 400 - 100 - 20 = 280; the
  // minimum width is returned even where less is left.
  return std::max(m_MinWidth, outer.width() * 0.5f - m_CentreClearance - left);
}

void PillFitter::lateUpdate() {
  const engine::Text* label = m_Label.get();
  if (label && (label->text() != m_Fitted || maxWidth() != m_FittedRoom)) fit();
}

void PillFitter::fit() {
  auto* rect = gameObject()->getComponent<engine::RectTransform>();
  engine::Text* label = m_Label.get();
  // Until awake has read a positive font size there is nothing to scale from, so an earlier call
  // changes nothing.
  if (!rect || !label || !(m_FontSize > 0.0f)) return;
  const float room = maxWidth();
  const float text = engine::text_metrics::lineWidth(label->text(), m_FontSize);
  const bool fits = m_Padding + text <= room;
  const float width = fits ? std::max(m_Padding + text, m_MinWidth) : room;
  // Shrink the font only as far as the text needs, never grow it past its authored size.
  const float textRoom = std::max(1.0f, width - m_Padding);
  // With a room of 280 and text 300 wide, 66 + 300 doesn't fit: the text gets 280 - 66 = 214, and
  // the font is scaled by 214 / 300, about 0.71.
  label->setFontSize(fits ? m_FontSize : m_FontSize * textRoom / text);
  rect->setSizeDelta({width, rect->sizeDelta().y});
  m_Fitted = label->text();
  m_FittedRoom = room;
}

}  // namespace game
