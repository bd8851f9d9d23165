#pragma once
// Base of what a canvas draws (images, text labels): a colour and whether the pointer can hit
// it. Needs a RectTransform on the same object; without one it is neither drawn nor hit.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  ENGINE_COMPONENT(Graphic, Component)
 public:
  glm::vec4 color() const { return m_Color; }
  void setColor(const glm::vec4& color) { m_Color = color; }
  // Only alpha; red, green and blue stay.
  float alpha() const { return m_Color.w; }
  void setAlpha(float alpha) { m_Color.w = alpha; }
  bool raycastTarget() const { return m_RaycastTarget; }
  void setRaycastTarget(bool target) { m_RaycastTarget = target; }

  // Multiplied into the colour when drawn; buttons tint their target graphic with it.
  glm::vec4 tint() const { return m_Tint; }
  void setTint(const glm::vec4& tint) { m_Tint = tint; }
  // colour x tint, alpha also x the canvas groups above.
  glm::vec4 drawColor() const;
  // The same with the groups' alpha already known (a draw list item's groupAlpha).
  glm::vec4 drawColor(float groupAlpha) const {
    glm::vec4 c = m_Color * m_Tint;
    c.w *= groupAlpha;
    return c;
  }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the root canvas above

  // Whether a screen point lies inside the graphic's rectangle as last laid out (the event
  // system lays the UI out before it raycasts).
  bool hitTest(glm::vec2 screenPx) const;

 protected:
  glm::vec4 m_Color{1.0f};
  bool m_RaycastTarget = true;

 private:
  glm::vec4 m_Tint{1.0f};
};

}  // namespace engine
