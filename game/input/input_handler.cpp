#include "game/input/input_handler.h"
#include "engine/core/reflect.h"

namespace game {

engine::Event<glm::vec2> InputHandler::onPointerDown;
engine::Event<glm::vec2> InputHandler::onPointerUp;
engine::Event<glm::vec2> InputHandler::onPointerDrag;

ENGINE_REGISTER(InputHandler, "InputHandler") {}

void InputHandler::pointerDown(glm::vec2 position) {
  if (!onPointerDown.empty()) onPointerDown.raise(position);
}

void InputHandler::pointerDrag(glm::vec2 position) {
  if (!onPointerDrag.empty()) onPointerDrag.raise(position);
}

void InputHandler::pointerUp(glm::vec2 position) {
  if (!onPointerUp.empty()) onPointerUp.raise(position);
}

}  // namespace game
