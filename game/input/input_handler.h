#pragma once
// The full-screen UI receiver of presses, drags and releases; reports them as class-wide events
// with the pointer's screen position in pixels (origin bottom-left). The position travels in
// these events all the way to the input manager; nothing reads the pointer on the side.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/core/ui.h"

namespace game {

// Takes the UI event system's notifications under the engine's hook names, so the receiver's
// class-wide events can keep the names the game uses.
// Drags are those of the pointer that pressed last, the one the game steers with.
class PointerReceiver : public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
 public:
  void onPointerDown(const engine::PointerEventData& eventData) final {
    m_DragPointerId = eventData.pointerId;
    pointerDown(eventData.position);
  }
  void onDrag(const engine::PointerEventData& eventData) final {
    if (eventData.pointerId == m_DragPointerId) pointerDrag(eventData.position);
  }
  void onPointerUp(const engine::PointerEventData& eventData) final {
    pointerUp(eventData.position);
  }

 protected:
  virtual void pointerDown(glm::vec2 position) = 0;
  virtual void pointerDrag(glm::vec2 position) = 0;
  virtual void pointerUp(glm::vec2 position) = 0;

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

 protected:
  void pointerDown(glm::vec2 position) override;
  void pointerDrag(glm::vec2 position) override;
  void pointerUp(glm::vec2 position) override;
};

}  // namespace game
