#include "game/input/input_handler.h"

engine::Event<glm::vec2> InputHandler::onPointerDown;
engine::Event<glm::vec2> InputHandler::onPointerUp;

ENGINE_REGISTER(InputHandler, "InputHandler") {}

void InputHandler::handlePointerDown(const engine::PointerEventData& data) {
  if (!InputHandler::onPointerDown.empty()) InputHandler::onPointerDown.raise(glm::vec2(data.position));
}

void InputHandler::handlePointerUp(const engine::PointerEventData& data) {
  if (!InputHandler::onPointerUp.empty()) InputHandler::onPointerUp.raise(glm::vec2(data.position));
}
