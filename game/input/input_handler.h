#pragma once
// The full-screen UI receiver of presses and releases; reports them as class-wide events with
// the pointer's screen position in pixels (origin bottom-left).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/core/ui.h"

namespace game {

// Takes the UI event system's notifications under the engine's hook names, so the receiver's
// class-wide events can keep the names the game uses.
class PointerReceiver : public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  void onPointerDown(const engine::PointerEventData& eventData) final {
    pointerDown(eventData.position);
  }
  void onPointerUp(const engine::PointerEventData& eventData) final {
    pointerUp(eventData.position);
  }

 protected:
  virtual void pointerDown(glm::vec2 position) = 0;
  virtual void pointerUp(glm::vec2 position) = 0;
};

class InputHandler : public engine::Component, public PointerReceiver {
  ENGINE_COMPONENT(InputHandler, engine::Component)

 public:
  static engine::Event<glm::vec2> onPointerDown;
  static engine::Event<glm::vec2> onPointerUp;

 protected:
  void pointerDown(glm::vec2 position) override;
  void pointerUp(glm::vec2 position) override;
};

}  // namespace game
