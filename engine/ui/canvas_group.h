#pragma once
// Settings for everything below an object: alpha multiplies down the hierarchy, interactable
// false disables the buttons below, blocksRaycasts false lets the pointer through the graphics
// below. Only active and enabled groups count.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup, Component)
 public:
  float alpha() const { return m_Alpha; }
  void setAlpha(float alpha) { m_Alpha = alpha; }
  bool interactable() const { return m_Interactable; }
  void setInteractable(bool interactable) { m_Interactable = interactable; }
  bool blocksRaycasts() const { return m_BlocksRaycasts; }
  void setBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

  // What the groups on an object and its ancestors say for that object.
  static float alphaFor(const GameObject& object);
  static bool interactableFor(const GameObject& object);
  static bool blocksRaycastsFor(const GameObject& object);

 private:
  float m_Alpha = 1.0f;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
};

}  // namespace engine
