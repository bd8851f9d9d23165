#pragma once
// The player's hand steering. For now it carries the event of the end of the start jump, which
// the start popup waits for; the steering itself comes with the climbing.
#include "engine/core/component.h"
#include "engine/core/event.h"

class PlayerInputHandler : public engine::Component {
  ENGINE_COMPONENT(PlayerInputHandler, engine::Component)

 public:
  static engine::Event<> onJumped;
};
