#pragma once
// The full-screen UI receiver of presses, drags and releases; reports them as class-wide events
// with the pointer's screen position in pixels (origin bottom-left). The position travels in
// these events all the way to the input manager; nothing reads the pointer on the side.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/core/ui.h"

namespace game {

// Takes the UI event system's notifications under the engine's hook names (the receiver's
// class-wide events have the same names) and raises those events with the pointer's position.
// Drags are those of the pointer that pressed last, the one the game steers with.
class PointerReceiver : public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
 public:
  void onPointerDown(const engine::PointerEventData& eventData) final;
  void onDrag(const engine::PointerEventData& eventData) final;
  void onPointerUp(const engine::PointerEventData& eventData) final;

 private:
  int m_DragPointerId = -1;
};

class InputHandler : public engine::Component, public PointerReceiver {
  ENGINE_COMPONENT(InputHandler, engine::Component)

 public:
  static engine::Event<glm::vec2> onPointerDown;
  static engine::Event<glm::vec2> onPointerUp;
  // Each move of the held pointer, with its new position.
  static engine::Event<glm::vec2> onPointerDrag;
};

}  // namespace game
