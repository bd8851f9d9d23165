#pragma once
// The frame's view of the pointer, the touches and the keys.
//
// Everything fed through Input::sink() (the window, a script, a test) is queued and applied when
// the next frame's input step runs (a World subsystem in preUpdate, before the UI event system).
// So during a frame the state does not move, and:
// - "down" and "up" flags last exactly one frame; a press and a release fed between the same two
//   frames give both flags in one frame;
// - a touch that got no event since the last frame reads Stationary; Ended and Cancelled touches
//   are listed for one frame, then dropped; a finger that begins and ends between the same two
//   frames reads Began in one frame and Ended in the next;
// - the pointer position is the mouse, or the primary touch (the oldest finger still down), and
//   the primary mouse button reads held while any finger is down.
// Fixed steps run before the input step, so they see the state of the previous frame's step.
#include <glm/glm.hpp>
#include <memory>

#include <vector>

#include "engine/input/input_sink.h"

namespace engine {

struct EnginePart;

// One finger as seen this frame. A plain record: copies may be changed freely.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // moved since the previous frame
};

// A press, move or release of this frame, in the order they were fed; the UI event system
// consumes these so a tap shorter than a frame still reaches it.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  // Mouse buttons are -1 (primary), -2 (secondary), -3 (middle); a finger is its id.
  int pointerId = -1;
  glm::vec2 position{0.0f};
  bool isTouch() const { return pointerId >= 0; }
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr int mousePointerId(int button) { return -1 - button; }

  // Where the window, scripts and tests feed input.
  static InputSink& sink();

  static glm::vec2 mousePosition();
  // button: 0 primary, 1 secondary, 2 middle.
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);

  static bool getKey(Key key);
  static bool getKeyDown(Key key);
  static bool getKeyUp(Key key);

  static int touchCount();
  // A copy; index in [0, touchCount()), else a default record.
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();

  static const std::vector<PointerEvent>& pointerEvents();
  // True when fingers were down or fed this frame (the UI then ignores the mouse, whose events a
  // touch screen may synthesise from the same fingers).
  static bool touchActiveThisFrame();

  // Applies what was fed since the last call. The input subsystem calls it once per frame.
  static void advanceFrame();
  // Forgets everything, queued input included (tests; also on a world reset).
  static void reset();

  // The engine owns the input state, whose input step it registers with the world.
  static std::unique_ptr<EnginePart> makeState();
};

}  // namespace engine
