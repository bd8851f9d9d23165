/*
 * Checks when the game pauses as its window or app goes away, and which key events switch
 * fullscreen. One WindowActivity is fed a sequence of SDL events, and after each both the returned
 * change flag and the paused state are compared. The fullscreen check is a plain function of one
 * event and keeps no state.
 */
#include <gtest/gtest.h>

#include "engine/window/window_activity.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event appEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

// Each way of leaving pauses; the game resumes only when every one of them has come back.
TEST(WindowActivity, PausesWhileAnyReasonToBeAwayHolds) {
  struct Step {
    SDL_Event event;
    bool paused;
    // What handle() should return: true only when the event flips the paused state, not whenever a
    // reason is added or removed.
    bool changed;
  };
  // The steps share one object, so each starts from the state the last one left. After losing
  // focus and being minimised, regaining focus clears one reason and the game stays paused;
  // restoring clears the other and it resumes. The two background events count as one reason,
  // since a single return to the foreground ends both, and maximising ends a minimise just as
  // restoring does.
  const std::vector<Step> steps = {
      {windowEvent(SDL_WINDOWEVENT_MOVED), false, false},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, true},
      {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true, false},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, false},  // still minimised
      {windowEvent(SDL_WINDOWEVENT_RESTORED), false, true},
      {windowEvent(SDL_WINDOWEVENT_HIDDEN), true, true},
      {windowEvent(SDL_WINDOWEVENT_SHOWN), false, true},
      {appEvent(SDL_APP_WILLENTERBACKGROUND), true, true},
      {appEvent(SDL_APP_DIDENTERBACKGROUND), true, false},
      {appEvent(SDL_APP_DIDENTERFOREGROUND), false, true},
      {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true, true},
      {windowEvent(SDL_WINDOWEVENT_MAXIMIZED), false, true},
  };
  WindowActivity activity;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(activity.handle(steps[i].event), steps[i].changed) << "step " << i;
    EXPECT_EQ(activity.paused(), steps[i].paused) << "step " << i;
  }
}

TEST(WindowActivity, FullscreenKeysAreF11AndAltEnter) {
  struct Case {
    SDL_Event event;
    bool toggles;
  };
  // Release matches as well as press, so code that switches on a match must also look at the event
  // type to switch once per keystroke. Either Alt works with either Enter, but Ctrl does not, nor
  // does Alt with another key.
  const Case cases[] = {
      {key(SDL_KEYDOWN, SDLK_F11), true},
      {key(SDL_KEYUP, SDLK_F11), true},
      {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), true},
      {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT), true},
      {key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_LALT), true},
      {key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), true},
      {key(SDL_KEYDOWN, SDLK_RETURN), false},  // Enter alone is the game's
      {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL), false},
      {key(SDL_KEYDOWN, SDLK_a, KMOD_LALT), false},
      {key(SDL_KEYDOWN, SDLK_ESCAPE), false},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(isFullscreenToggle(cases[i].event), cases[i].toggles) << "case " << i;
}
