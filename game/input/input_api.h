#pragma once
// The engine's pointer, touch and screen queries the input code uses.
//
// SHIM: until the engine's input is merged, a stand-in that holds what automation and tests set.
#if __has_include("engine/input/input.h")
#include "engine/input/input.h"
#else
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {  // SHIM
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0};
};

class Input {  // SHIM
 public:
  static glm::vec2 mousePosition() { return state().mouse; }
  static void setMousePosition(glm::vec2 p) { state().mouse = p; }
  static const std::vector<Touch>& touches() { return state().touches; }
  static void setTouches(std::vector<Touch> t) { state().touches = std::move(t); }

 private:
  struct State {
    glm::vec2 mouse{0};
    std::vector<Touch> touches;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace engine
#endif

#include "engine/platform/display.h"
