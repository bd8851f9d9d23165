/*
 * Feeds hand-built SDL events to an InputPump and compares what reaches the sink with a list of
 * expected text lines. Recorder is the sink and keeps the calls in order, so missing, extra and
 * swapped calls all show up in a single comparison. The small builders fill only the event fields
 * the tests need. Touch tests also bracket events with beginFrame and endFrame, because a finger
 * that holds still sends no event and is reported at the end of the frame.
 */
#include <gtest/gtest.h>

#include "engine/window/input_pump.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the sink calls as short text lines, positions rounded to whole pixels.
struct Recorder : InputSink {
  std::vector<std::string> calls;
  static std::string at(glm::vec2 p) {
    // Scaled finger positions are floats, and a cast alone would turn 53.9999 into 53, so the
    // value is rounded first.
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
  }
  void pointerDown(glm::vec2 px, int b) override {
    calls.push_back("down " + at(px) + " b" + std::to_string(b));
  }
  void pointerMove(glm::vec2 px) override { calls.push_back("move " + at(px)); }
  void pointerUp(glm::vec2 px, int b) override {
    calls.push_back("up " + at(px) + " b" + std::to_string(b));
  }
  void touch(int id, TouchPhase phase, glm::vec2 px) override {
    // Indexed by the phase's integer value, so the order here must match that of TouchPhase.
    const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
    calls.push_back("touch " + std::to_string(id) + " " + names[static_cast<int>(phase)] + " " +
                    at(px));
  }
  void key(Key code, bool down) override {
    calls.push_back("key " + std::to_string(static_cast<int>(code)) + (down ? " down" : " up"));
  }
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  // The field which is not filled in here; the test for mouse events made from touches sets it on
  // the returned event.
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y down, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event keyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(InputPump, MouseBecomesPointerInBottomLeftPixels) {
  InputPump pump;
  // Window positions are doubled and y is flipped against the pixel height: (10, 0) becomes (20,
  // 960 - 0) and (270, 480) becomes (540, 960 - 960).
  pump.setSizes({270, 480}, {540, 960});  // a display with two pixels per window unit
  Recorder r;
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0), r);
  pump.handle(mouseMotion(135, 240), r);
  pump.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 480), r);
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 480), r);
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0), r);  // not reported
  // The sink numbers buttons from 0 for left and 1 for right, unlike SDL's 1 and 3.
  EXPECT_EQ(r.calls, (Lines{"down 20,960 b0", "move 270,480", "up 540,0 b0", "down 0,0 b1"}));
}

TEST(InputPump, FingersGetSmallIdsAndEveryPhase) {
  InputPump pump;
  pump.setSizes({540, 960}, {540, 960});
  Recorder r;
  pump.beginFrame();
  // SDL's finger ids can be any number, so the pump hands out the lowest free one: 9001 becomes 0
  // and 42 becomes 1.
  pump.handle(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f), r);
  pump.handle(finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f), r);
  // Both fingers began in this frame, so neither is also reported as stationary.
  pump.endFrame(r);
  pump.beginFrame();
  // x is 0.1 * 540 = 54 and y is (1 - 0.75) * 960 = 240.
  pump.handle(finger(SDL_FINGERMOTION, 42, 0.1f, 0.75f), r);
  pump.endFrame(r);  // finger 9001 held still
  pump.beginFrame();
  pump.handle(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f), r);
  pump.handle(finger(SDL_FINGERDOWN, 7, 1.0f, 0.0f), r);      // takes the freed id 0
  pump.handle(finger(SDL_FINGERMOTION, 555, 0.2f, 0.2f), r);  // unknown finger: ignored
  // Only finger 42 had no event in this frame. The new finger 7 already reported its start, so the
  // one stationary line is for id 1.
  pump.endFrame(r);
  // A window that loses focus may never see the fingers lift, so each touch still down is
  // cancelled at its last position and none stays held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  pump.handle(focus, r);
  EXPECT_EQ(pump.activeTouches(), 0);
  EXPECT_EQ(r.calls, (Lines{
                         "touch 0 began 270,480",
                         "touch 1 began 0,0",
                         "touch 1 moved 54,240",
                         "touch 0 stationary 270,480",
                         "touch 0 ended 270,480",
                         "touch 0 began 540,960",
                         "touch 1 stationary 54,240",
                         "touch 0 cancelled 540,960",
                         "touch 1 cancelled 54,240",
                     }));
}

// A touch screen (and a phone's browser) gives each finger twice: as a touch, and as mouse
// events SDL makes up from it. Only the touch may reach the game, or one tap is two presses.
TEST(InputPump, MouseEventsMadeUpFromTouchesAreDropped) {
  InputPump pump;
  pump.setSizes({540, 960}, {540, 960});
  Recorder r;
  pump.beginFrame();
  pump.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), r);
  SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480);
  SDL_Event move = mouseMotion(300, 400);
  SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 400);
  // SDL marks mouse events it makes from touches with this id, and that mark is all that tells
  // them from a real mouse.
  down.button.which = move.motion.which = up.button.which = SDL_TOUCH_MOUSEID;
  pump.handle(down, r);
  pump.handle(move, r);
  pump.handle(finger(SDL_FINGERUP, 3, 0.5f, 0.5f), r);
  // Sent after the finger has lifted, so dropping it cannot rest on a touch still being active.
  pump.handle(up, r);
  // The builder leaves the touch mark off, so this press gets through; y is 960 - 950 = 10.
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 950),
              r);  // a real mouse still counts
  EXPECT_EQ(r.calls, (Lines{"touch 0 began 270,480", "touch 0 ended 270,480", "down 10,10 b0"}));
}

TEST(InputPump, KeysWithoutRepeats) {
  // No sizes are set, as key events carry no position.
  InputPump pump;
  Recorder r;
  pump.handle(keyEvent(SDL_KEYDOWN, SDLK_SPACE), r);
  // SDL repeats the key-down while a key is held; passing it on would look like a second press.
  pump.handle(keyEvent(SDL_KEYDOWN, SDLK_SPACE, true), r);
  pump.handle(keyEvent(SDL_KEYUP, SDLK_SPACE), r);
  EXPECT_EQ(r.calls, (Lines{"key 32 down", "key 32 up"}));
}

TEST(InputPump, SdlKeysBecomeEngineKeys) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  // The main Enter and the keypad's both give Return, so the game has one key to test for. F1 and
  // Shift stand for keys with no engine name.
  const Case cases[] = {{SDLK_a, Key::A},           {SDLK_z, Key::Z},
                        {SDLK_0, Key::Num0},        {SDLK_9, Key::Num9},
                        {SDLK_SPACE, Key::Space},   {SDLK_ESCAPE, Key::Escape},
                        {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
                        {SDLK_TAB, Key::Tab},       {SDLK_BACKSPACE, Key::Backspace},
                        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
                        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
                        {SDLK_AC_BACK, Key::Back},  {SDLK_F1, Key::Unknown},
                        {SDLK_LSHIFT, Key::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);

  // Keys the engine does not name reach no sink.
  InputPump pump;
  Recorder r;
  // The Unknown result is filtered out in the pump, so a sink does not have to deal with it.
  pump.handle(keyEvent(SDL_KEYDOWN, SDLK_F1), r);
  EXPECT_TRUE(r.calls.empty());
}
