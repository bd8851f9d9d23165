#pragma once
// The level's ball. Its physics and return behaviour come with the ball itself; the level only
// needs to find it.
#include "engine/core/component.h"

class Ball : public engine::Component {
  ENGINE_COMPONENT(Ball, engine::Component)
};
