#pragma once
// A clickable control: onClick runs when a press and its release both land on the button while
// it is interactable (its own flag and every canvas group above). Its graphic (the target) is
// what the pointer hits; with ColorTint the target is tinted while pressed or disabled.
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  ENGINE_COMPONENT(Button, Component)
 public:
  enum class Transition { None = 0, ColorTint = 1 };

  Event<> onClick;

  bool interactable() const { return m_Interactable; }
  void setInteractable(bool interactable);
  // Active and enabled, its own flag set, and no canvas group above refuses interaction.
  bool isInteractable() const;
  bool isPressed() const { return m_Pressed; }

  Transition transition() const { return m_Transition; }
  void setTransition(Transition t) { m_Transition = t; }
  Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
  void setTargetGraphic(Graphic* g) { m_TargetGraphic = g; }

  void onPointerDown(const PointerEventData& eventData) override;
  void onPointerUp(const PointerEventData& eventData) override;
  void onPointerClick(const PointerEventData& eventData) override;

  // The first graphic on the object when none was set.
  void resolveReferences() override;

 protected:
  void awake() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void applyTint();

  bool m_Interactable = true;
  Transition m_Transition = Transition::ColorTint;
  Ref<Graphic> m_TargetGraphic;
  glm::vec4 m_NormalColor{1.0f};
  glm::vec4 m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool m_Pressed = false;
};

}  // namespace engine
