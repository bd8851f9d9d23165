/*
 * Forwards UI pointer notifications to the class-wide events, leaving an event without listeners
 * alone. A drag passes only if its pointer made the latest press.
 */
#include "game/input/input_handler.h"

namespace game {

engine::Event<glm::vec2> InputHandler::onPointerDown;
engine::Event<glm::vec2> InputHandler::onPointerUp;
engine::Event<glm::vec2> InputHandler::onPointerDrag;

namespace {
void raise(engine::Event<glm::vec2>& event, glm::vec2 position) {
  if (!event.empty()) event.raise(position);
}
}  // namespace

void PointerReceiver::onPointerDown(const engine::PointerEventData& eventData) {
  // A later press takes over: once pointer 1 presses after pointer 0, moves of pointer 0 are
  // dropped.
  m_DragPointerId = eventData.pointerId;
  raise(InputHandler::onPointerDown, eventData.position);
}

void PointerReceiver::onDrag(const engine::PointerEventData& eventData) {
  if (eventData.pointerId == m_DragPointerId)
    raise(InputHandler::onPointerDrag, eventData.position);
}

void PointerReceiver::onPointerUp(const engine::PointerEventData& eventData) {
  raise(InputHandler::onPointerUp, eventData.position);
}

}  // namespace game
