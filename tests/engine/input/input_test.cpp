/*
 * Feeds raw pointer, key and touch events into the engine's input sink and checks what the polling
 * calls report afterwards. Fed events wait until the world's next frame takes them in, so a test
 * feeds a batch, runs one frame and then reads Input. Fingers also drive the primary mouse button
 * and the pointer position, which is why several tests read both sides. The input state is shared
 * and static, so the steps within a test build on each other and the order of feeding and framing
 * matters.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/runtime/engine.h"

#include <memory>
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class InputTest : public testsupport::EngineTest {
 protected:
  static void frame() { World::instance().frame(1.0f / 60.0f); }
  static InputSink& in() { return Input::sink(); }
};

// The defaulted comparison lets one EXPECT_EQ check all three flags; brace lists below give them
// in the order down, held, up.
struct ButtonState {
  bool down, held, up;
  bool operator==(const ButtonState&) const = default;
};
ButtonState mouse0() {
  return {Input::getMouseButtonDown(0), Input::getMouseButton(0), Input::getMouseButtonUp(0)};
}
ButtonState key(Key k) { return {Input::getKeyDown(k), Input::getKey(k), Input::getKeyUp(k)}; }

TEST_F(InputTest, FedInputWaitsForTheNextFrameAndDownUpFlagsLastOneFrame) {
  in().pointerDown({10, 20}, 0);
  in().key(Key::S, true);
  EXPECT_EQ(mouse0(), (ButtonState{false, false, false}));  // not before the frame's input step
  EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{true, true, false}));
  EXPECT_EQ(key(Key::S), (ButtonState{true, true, false}));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{false, true, false}));
  EXPECT_EQ(key(Key::S), (ButtonState{false, true, false}));
  // Two positions arrive in one batch, and the frame ends with the later one, the release at (35,
  // 45).
  in().pointerMove({30, 40});
  in().pointerUp({35, 45}, 0);
  in().key(Key::S, false);
  in().key(Key::D, true);  // a key repeat of a held key is no new press
  in().key(Key::D, true);
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{false, false, true}));
  EXPECT_EQ(key(Key::S), (ButtonState{false, false, true}));
  EXPECT_EQ(key(Key::D), (ButtonState{true, true, false}));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(35, 45));
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{false, false, false}));
  EXPECT_EQ(key(Key::S), (ButtonState{false, false, false}));
  EXPECT_FALSE(Input::getMouseButtonDown(1));
}

// The held flag shows the state at the end of the batch, so a click that fits between two frames
// reads down and up but not held.
TEST_F(InputTest, PressAndReleaseWithinOneFrameGiveBothFlagsAndBothEventsInOrder) {
  in().pointerDown({1, 1}, 0);
  in().pointerUp({2, 2}, 0);
  in().pointerDown({3, 3}, 1);
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{true, false, true}));
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  const auto& e = Input::pointerEvents();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, PointerEvent::Kind::Down);
  // Mouse events carry negative ids, -1 for button 0 and -2 for button 1, which keeps them apart
  // from finger ids such as 0 and 1.
  EXPECT_EQ(e[0].pointerId, -1);
  EXPECT_EQ(e[1].kind, PointerEvent::Kind::Up);
  EXPECT_EQ(e[1].position, glm::vec2(2, 2));
  EXPECT_EQ(e[2].pointerId, -2);
  frame();
  EXPECT_TRUE(Input::pointerEvents().empty());
}

// One fed batch per frame; each step lists what the touches read after that frame.
TEST_F(InputTest, TouchPhasesFrameByFrame) {
  using P = TouchPhase;
  struct Fed {
    int id;
    P phase;
    glm::vec2 px;
  };
  // Entries stand in the order getTouch returns them, since the loop compares by index. The delta
  // is the movement since the previous frame, not since the previous event.
  struct Seen {
    int id;
    P phase;
    glm::vec2 px;
    glm::vec2 delta;
  };
  struct Step {
    const char* what;
    std::vector<Fed> fed;
    std::vector<Seen> seen;
    glm::vec2 pointer;
    bool primaryHeld;
  };
  // The steps share one running state, so none can be moved or removed alone. Finger 0 goes from
  // (10, 10) through (12, 10) to (15, 14) in one batch and reads a single delta of (5, 4). Finger
  // 1 moves in the batch where it begins: its position becomes (101, 100), but the phase stays
  // Began and the delta zero.
  const std::vector<Step> steps = {
      {"finger 0 begins",
       {{0, P::Began, {10, 10}}},
       {{0, P::Began, {10, 10}, {0, 0}}},
       {10, 10},
       true},
      {"no event: stationary", {}, {{0, P::Stationary, {10, 10}, {0, 0}}}, {10, 10}, true},
      {"two moves add up",
       {{0, P::Moved, {12, 10}}, {0, P::Moved, {15, 14}}},
       {{0, P::Moved, {15, 14}, {5, 4}}},
       {15, 14},
       true},
      {"finger 1 begins; finger 0 stays primary",
       {{1, P::Began, {100, 100}}, {1, P::Moved, {101, 100}}},
       {{0, P::Stationary, {15, 14}, {0, 0}}, {1, P::Began, {101, 100}, {0, 0}}},
       {15, 14},
       true},
      {"finger 0 ends (listed this frame); finger 1 takes over",
       {{0, P::Ended, {16, 14}}},
       {{0, P::Ended, {16, 14}, {1, 0}}, {1, P::Stationary, {101, 100}, {0, 0}}},
       {16, 14},
       true},
      {"ended finger gone; finger 1 drives the pointer",
       {{1, P::Moved, {90, 80}}},
       {{1, P::Moved, {90, 80}, {-11, -20}}},
       {90, 80},
       true},
      {"begin and end in one batch: the end waits a frame",
       {{1, P::Cancelled, {90, 80}}, {0, P::Began, {5, 5}}, {0, P::Ended, {6, 6}}},
       {{1, P::Cancelled, {90, 80}, {0, 0}}, {0, P::Began, {5, 5}, {0, 0}}},
       {5, 5},
       true},
      {"the waiting end", {}, {{0, P::Ended, {6, 6}, {1, 1}}}, {6, 6}, false},
      {"all gone", {}, {}, {6, 6}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (const Fed& f : s.fed) in().touch(f.id, f.phase, f.px);
    frame();
    // A wrong count ends the test here, before getTouch is asked for an index the list may not
    // have.
    ASSERT_EQ(Input::touchCount(), static_cast<int>(s.seen.size()));
    for (size_t i = 0; i < s.seen.size(); ++i) {
      Touch t = Input::getTouch(static_cast<int>(i));
      EXPECT_EQ(t.fingerId, s.seen[i].id);
      EXPECT_EQ(t.phase, s.seen[i].phase);
      EXPECT_EQ(t.position, s.seen[i].px);
      EXPECT_EQ(t.deltaPosition, s.seen[i].delta);
    }
    EXPECT_EQ(Input::mousePosition(), s.pointer);
    EXPECT_EQ(Input::getMouseButton(0), s.primaryHeld);
  }
}

TEST_F(InputTest, FingersPressThePrimaryButtonOnceWhileAnyIsDown) {
  in().touch(0, TouchPhase::Began, {1, 1});
  in().touch(1, TouchPhase::Began, {2, 2});
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{true, true, false}));
  // Finger 1 is still down, so lifting finger 0 gives no up flag; that comes with the last finger.
  in().touch(0, TouchPhase::Ended, {1, 1});
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{false, true, false}));
  // The mouse a touch screen synthesises for the same finger changes nothing.
  in().pointerDown({2, 2}, 0);
  in().touch(1, TouchPhase::Ended, {2, 2});
  in().pointerUp({2, 2}, 0);
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{false, false, true}));
  EXPECT_TRUE(Input::touchActiveThisFrame());
}

TEST_F(InputTest, WorldResetForgetsHeldAndQueuedInput) {
  in().pointerDown({1, 1}, 0);
  in().touch(0, TouchPhase::Began, {1, 1});
  frame();
  // Fed after the frame, so the key is still queued at the reset, while the mouse press and the
  // touch are already held state.
  in().key(Key::V, true);
  World::instance().reset();
  frame();
  EXPECT_EQ(mouse0(), (ButtonState{false, false, false}));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getKeyDown(Key::V));
}

}  // namespace
