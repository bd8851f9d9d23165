/*
 * Translates SDL events into sink calls, with positions in drawable pixels counted from the
 * bottom-left. Sizes must be current before events are handled, since the conversions scale by
 * them; a frame is then beginFrame, handle per event, endFrame. The finger map outlives the frame,
 * holding the id, last position and reported flag that endFrame needs.
 */
#include "engine/window/input_pump.h"

#include <algorithm>

namespace engine {

Key keyFromSdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_AC_BACK: return Key::Back;
    default: break;
  }
  // SDL's codes of letters and digits are their lowercase characters.
  if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9))
    return static_cast<Key>(code);
  // handle drops Unknown, so unmapped keys never reach the sink.
  return Key::Unknown;
}

void InputPump::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // At least 1 per axis, because mouseToPixels divides by the window size.
  m_WindowSize = glm::max(windowSize, glm::ivec2(1));
  m_DrawableSize = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 InputPump::mouseToPixels(int x, int y) const {
  // SDL counts from the top-left in window units; high-density displays have more pixels.
  const glm::vec2 scale = glm::vec2(m_DrawableSize) / glm::vec2(m_WindowSize);
  // With a 540x960 window and a 1080x1920 drawable the scale is 2, so mouse (100, 200) becomes
  // (200, 1520).
  return {static_cast<float>(x) * scale.x,
          static_cast<float>(m_DrawableSize.y) - static_cast<float>(y) * scale.y};
}

glm::vec2 InputPump::fingerToPixels(float x, float y) const {
  // Finger positions are normalised to the window, top-left origin.
  return {x * static_cast<float>(m_DrawableSize.x),
          (1.0f - y) * static_cast<float>(m_DrawableSize.y)};
}

// Returns -1 for an unknown finger unless create is set.
int InputPump::fingerId(SDL_FingerID id, bool create) {
  auto it = m_Fingers.find(id);
  if (it != m_Fingers.end()) return it->second.id;
  if (!create) return -1;
  // The smallest id not in use, so the first finger is 0 like the game expects of a touch.
  int next = 0;
  // With ids 0 and 2 held, this passes 0 and stops at 1, so a lifted finger's id is used again.
  while (std::any_of(m_Fingers.begin(), m_Fingers.end(),
                     [&](const auto& kv) { return kv.second.id == next; }))
    ++next;
  m_Fingers[id] = Finger{next, {}, false};
  return next;
}

void InputPump::beginFrame() {
  for (auto& [key, f] : m_Fingers) f.reported = false;
}

void InputPump::handle(const SDL_Event& e, InputSink& sink) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL makes up mouse events from touches; the fingers themselves come as touches, and a
      // press reported both ways would be two presses.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) return;
      const glm::vec2 px = mouseToPixels(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        sink.pointerDown(px, button);
      else
        sink.pointerUp(px, button);
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      sink.pointerMove(mouseToPixels(e.motion.x, e.motion.y));
      return;
    case SDL_FINGERDOWN: {
      const int id = fingerId(e.tfinger.fingerId, true);
      Finger& f = m_Fingers[e.tfinger.fingerId];
      f.px = fingerToPixels(e.tfinger.x, e.tfinger.y);
      f.reported = true;
      sink.touch(id, TouchPhase::Began, f.px);
      return;
    }
    case SDL_FINGERMOTION: {
      const int id = fingerId(e.tfinger.fingerId, false);
      // Must come before the map is indexed: operator[] would insert a blank finger with id 0 for
      // an unknown one. Fingers dropped by cancelTouches end up here if they still move.
      if (id < 0) return;
      Finger& f = m_Fingers[e.tfinger.fingerId];
      f.px = fingerToPixels(e.tfinger.x, e.tfinger.y);
      f.reported = true;
      sink.touch(id, TouchPhase::Moved, f.px);
      return;
    }
    case SDL_FINGERUP: {
      const int id = fingerId(e.tfinger.fingerId, false);
      if (id < 0) return;
      const glm::vec2 px = fingerToPixels(e.tfinger.x, e.tfinger.y);
      // Erased before the sink is called, so activeTouches() no longer counts it during Ended and
      // endFrame cannot report it as stationary.
      m_Fingers.erase(e.tfinger.fingerId);
      sink.touch(id, TouchPhase::Ended, px);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      if (const Key k = keyFromSdl(e.key.keysym.sym); k != Key::Unknown)
        sink.key(k, e.type == SDL_KEYDOWN);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelTouches(sink);
      return;
    case SDL_APP_WILLENTERBACKGROUND: cancelTouches(sink); return;
    default: return;
  }
}

void InputPump::endFrame(InputSink& sink) {
  for (auto& [key, f] : m_Fingers) {
    if (!f.reported) sink.touch(f.id, TouchPhase::Stationary, f.px);
    // Makes a second endFrame without a beginFrame between them report nothing.
    f.reported = true;
  }
}

void InputPump::cancelTouches(InputSink& sink) {
  // The map is emptied before the first call, so a sink that looks back sees no active touches,
  // and later motion or release of these fingers is ignored.
  auto held = std::move(m_Fingers);
  m_Fingers.clear();
  for (auto& [key, f] : held) sink.touch(f.id, TouchPhase::Cancelled, f.px);
}

}  // namespace engine
