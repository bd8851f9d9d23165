/*
 * Passes on the engine's UI headers when engine/ui/image.h can be found, and otherwise declares
 * small components under the same names so that callers compile against either set. The fallback
 * types just hold values: setters write public fields and trigger nothing else. Image and Text
 * take their colour and raycast flag from Graphic. GRIPDUNK_UI_SHIM is defined in the fallback
 * branch alone, so other code can test which set it got.
 */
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
  // The offsets are stored apart from the anchors, position and size: setting one does not
  // recompute the others.
  glm::vec2 offsetMin() const { return m_OffsetMin; }
  void setOffsetMin(glm::vec2 v) { m_OffsetMin = v; }
  glm::vec2 offsetMax() const { return m_OffsetMax; }
  void setOffsetMax(glm::vec2 v) { m_OffsetMax = v; }
  // One value fills both components, so the defaults are a centred anchor and pivot and a size of
  // 100 by 100.
  glm::vec2 m_AnchorMin{0.5f}, m_AnchorMax{0.5f}, m_AnchoredPosition{0}, m_SizeDelta{100}, m_Pivot{0.5f};
  glm::vec2 m_OffsetMin{0}, m_OffsetMax{0};
};

class Graphic : public Component {  // SHIM
  ENGINE_COMPONENT(Graphic, Component)
 public:
  glm::vec4 color() const { return m_Color; }
  void setColor(const glm::vec4& c) { m_Color = c; }
  glm::vec4 m_Color{1};
  bool m_RaycastTarget = true;
};

class Image : public Graphic {  // SHIM
  ENGINE_COMPONENT(Image, Graphic)
 public:
  float fillAmount() const { return m_FillAmount; }
  // Stored as given, without clamping: 1.5 reads back as 1.5.
  void setFillAmount(float f) { m_FillAmount = f; }
  std::string m_Sprite;
  int m_FillMethod = 0;
  float m_FillAmount = 1;
};

class CanvasGroup : public Component {  // SHIM
  ENGINE_COMPONENT(CanvasGroup, Component)
 public:
  float alpha() const { return m_Alpha; }
  // Alpha and the two flags are independent: fading to 0 leaves m_Interactable true, so a hidden
  // group has to be switched off separately.
  void setAlpha(float a) { m_Alpha = a; }
  bool interactable() const { return m_Interactable; }
  void setInteractable(bool i) { m_Interactable = i; }
  float m_Alpha = 1;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
};

class Button : public Component {  // SHIM
  ENGINE_COMPONENT(Button, Component)
 public:
  // The flag below does not gate this event; whoever raises it has to check interactable() first.
  Event<> onClick;
  bool interactable() const { return m_Interactable; }
  void setInteractable(bool i) { m_Interactable = i; }
  bool m_Interactable = true;
};

class Text : public Graphic {  // SHIM
  ENGINE_COMPONENT(Text, Graphic)
 public:
  const std::string& text() const { return m_Text; }
  // Taken by value and moved into the field, so passing a temporary string costs no copy.
  void setText(std::string t) { m_Text = std::move(t); }
  std::string m_Text;
  float m_FontSize = 32;
};

class Canvas : public Component {  // SHIM
  ENGINE_COMPONENT(Canvas, Component)
 public:
  float m_ScaleFactor = 1;
  int m_SortingOrder = 0;
};

class CanvasScaler : public Component {  // SHIM
  ENGINE_COMPONENT(CanvasScaler, Component)
 public:
  int m_UiScaleMode = 0;
  glm::vec2 m_ReferenceResolution{800, 600};
  float m_MatchWidthOrHeight = 0;
  float m_ScaleFactor = 1;
};

struct PointerEventData {  // SHIM
  glm::vec2 position{0};
};
// Not a Component, so a component class inherits it next to its component base.
class IPointerDownHandler {  // SHIM
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {  // SHIM
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
#define GRIPDUNK_UI_SHIM 1
#endif
