#pragma once
// What the UI event system tells components about the pointer. A component receives these by
// deriving from the interfaces as well as from Component.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {

class GameObject;

struct PointerEventData {
  // Mouse buttons are -1 (primary), -2, -3; a finger is its id (0 for the first).
  int pointerId = -1;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};  // where the press began
  Ref<GameObject> pointerPress;   // the object that received the press (or the click handler)
  Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer, if any
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& eventData) = 0;
};

// A held pointer moved: the object that got its press hears each move, wherever the pointer is.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void onDrag(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
