#pragma once
// Where the window's events go. The input model implements it; headless scripts call the
// same operations, so a scripted run and a played one reach the game the same way.
// Positions are pixels with the origin at the bottom-left corner.
#include <glm/glm.hpp>

#include "engine/input/key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct InputSink {
  virtual ~InputSink() = default;
  // button: 0 primary (left), 1 secondary (right), 2 middle.
  virtual void pointerDown(glm::vec2 px, int button) = 0;
  virtual void pointerMove(glm::vec2 px) = 0;
  virtual void pointerUp(glm::vec2 px, int button) = 0;
  virtual void touch(int fingerId, TouchPhase phase, glm::vec2 px) = 0;
  // Repeats are not reported.
  virtual void key(Key key, bool down) = 0;
};

}  // namespace engine
