#include "engine/window/window_activity.h"

namespace engine {

bool WindowActivity::handle(const SDL_Event& e) {
  const bool before = paused();
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
      default: break;
    }
  } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
    background_ = true;
  } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
    background_ = false;
  }
  return paused() != before;
}

bool isFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  if (k == SDLK_F11) return true;
  return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace engine
