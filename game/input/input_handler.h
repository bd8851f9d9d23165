#pragma once
// The full-screen UI receiver of presses and releases; reports them as class-wide events with
// the pointer's screen position in pixels (origin bottom-left).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/ui/ui.h"

class InputHandler : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  ENGINE_COMPONENT(InputHandler, engine::Component)

 public:
  static engine::Event<glm::vec2> onPointerDown;
  static engine::Event<glm::vec2> onPointerUp;

  void handlePointerDown(const engine::PointerEventData& data) override;
  void handlePointerUp(const engine::PointerEventData& data) override;
};
