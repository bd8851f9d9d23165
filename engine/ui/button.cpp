/*
 * Raises onClick for clicks on an interactable button and tints the target graphic from the
 * pressed flag and isInteractable. lateUpdate repeats the tint, which picks up changes that reach
 * no handler here, such as a canvas group above refusing interaction.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::resolveReferences() {
  if (!m_TargetGraphic) m_TargetGraphic = gameObject()->getComponent<Graphic>();
}

void Button::awake() { resolveReferences(); }

void Button::setInteractable(bool interactable) {
  m_Interactable = interactable;
  applyTint();
}

bool Button::isInteractable() const {
  return m_Interactable && isActiveAndEnabled() && CanvasGroup::interactableFor(*gameObject());
}

void Button::onPointerDown(const PointerEventData&) {
  m_Pressed = isInteractable();
  applyTint();
}

void Button::onPointerUp(const PointerEventData&) {
  m_Pressed = false;
  applyTint();
}

void Button::onPointerClick(const PointerEventData&) {
  if (isInteractable()) onClick.raise();
}

void Button::onDisable() {
  m_Pressed = false;
  // Sets white directly, because applyTint would choose one of the button's own colours.
  if (m_Transition == Transition::ColorTint)
    if (Graphic* g = m_TargetGraphic.get()) g->setTint(glm::vec4(1.0f));
}

void Button::lateUpdate() { applyTint(); }

void Button::applyTint() {
  if (m_Transition != Transition::ColorTint) return;
  Graphic* g = m_TargetGraphic.get();
  if (!g) return;
  // Disabled wins over pressed, but m_Pressed is kept, so the pressed colour returns if
  // interaction does before the release.
  if (!isInteractable())
    g->setTint(m_DisabledColor);
  else
    g->setTint(m_Pressed ? m_PressedColor : m_NormalColor);
}

}  // namespace engine
