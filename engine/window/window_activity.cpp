/*
 * Tracks three independent reasons for the player being away, any of which pauses, and reports
 * when an event changes the combined answer. The fullscreen key test beside it keeps no state.
 */
#include "engine/window/window_activity.h"

namespace engine {

bool WindowActivity::handle(const SDL_Event& e) {
  const bool before = paused();
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: m_Unfocused = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: m_Unfocused = false; break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: m_Minimised = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: m_Minimised = false; break;
      default: break;
    }
  } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
    m_Background = true;
  } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
    m_Background = false;
  }
  // Minimising an already unfocused window returns false, as it was paused before; restoring it
  // also returns false until focus comes back.
  return paused() != before;
}

bool isFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  if (k == SDLK_F11) return true;
  return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace engine
