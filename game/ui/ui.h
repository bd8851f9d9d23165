#pragma once
// The engine's UI pieces the game uses.
//
// SHIM: until the engine's UI canvas is merged, minimal stand-ins with the expected interface
// keep the game compiling (no layout, no drawing, no raycast). Replaced by the real headers.
#if __has_include("engine/ui/image.h")
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#else
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class RectTransform : public Component {  // SHIM
  ENGINE_COMPONENT(RectTransform, Component)
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, offsetMin{0}, offsetMax{0}, pivot{0.5f};
};

class Image : public Component {  // SHIM
  ENGINE_COMPONENT(Image, Component)
 public:
  glm::vec4 color() const { return color_; }
  void setColor(const glm::vec4& c) { color_ = c; }
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = f; }

 private:
  glm::vec4 color_{1};
  float fill_ = 1;
};

class CanvasGroup : public Component {  // SHIM
  ENGINE_COMPONENT(CanvasGroup, Component)
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool i) { interactable_ = i; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
};

class Button : public Component {  // SHIM
  ENGINE_COMPONENT(Button, Component)
 public:
  Event<> onClick;
  bool interactable() const { return interactable_; }
  void setInteractable(bool i) { interactable_ = i; }
  void click() {
    if (interactable_ && isActiveAndEnabled()) onClick.raise();
  }

 private:
  bool interactable_ = true;
};

class Text : public Component {  // SHIM
  ENGINE_COMPONENT(Text, Component)
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }

 private:
  std::string text_;
};

struct PointerEventData {  // SHIM
  glm::vec2 position{0};
};
class IPointerDownHandler {  // SHIM
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void handlePointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {  // SHIM
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void handlePointerUp(const PointerEventData& data) = 0;
};

}  // namespace engine
#define GRIPDUNK_UI_SHIM 1
#endif
