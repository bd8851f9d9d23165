#pragma once
// The engine's pointer, touch and screen queries the input code uses.
#include "engine/input/input.h"
#include "engine/platform/display.h"

namespace game {}  // namespace game
