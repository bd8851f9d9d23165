#include "game/input/input_handler.h"

namespace game {

engine::Event<glm::vec2> InputHandler::onPointerDown;
engine::Event<glm::vec2> InputHandler::onPointerUp;

void InputHandler::pointerDown(glm::vec2 position) {
  if (!onPointerDown.empty()) onPointerDown.raise(position);
}

void InputHandler::pointerUp(glm::vec2 position) {
  if (!onPointerUp.empty()) onPointerUp.raise(position);
}

}  // namespace game
