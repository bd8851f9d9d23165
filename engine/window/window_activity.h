#pragma once
// Whether the player is with the game: a window that lost the keyboard focus, was minimised or
// hidden, or an app sent to the background is paused (no frames, so no physics, and no sound)
// until it comes back. Fed SDL's events; kept apart from the window so made-up events test it.
#include <SDL2/SDL_events.h>

namespace engine {

class WindowActivity {
 public:
  // True when the event changed paused().
  bool handle(const SDL_Event& event);
  bool paused() const { return m_Unfocused || m_Minimised || m_Background; }

 private:
  bool m_Unfocused = false;
  bool m_Minimised = false;
  bool m_Background = false;
};

// F11, or Enter (either one) with Alt: the desktop's fullscreen keys. Key-up events match too,
// so that neither half of the press reaches the game.
bool isFullscreenToggle(const SDL_Event& event);

}  // namespace engine
