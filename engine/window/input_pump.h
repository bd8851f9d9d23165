#pragma once
// Turns SDL events into InputSink calls: mouse as the primary pointer, fingers with their
// ids and phases, keys. Kept apart from the window so it can be fed made-up events.
#include "engine/input/input_sink.h"

#include <SDL2/SDL_events.h>

#include <glm/glm.hpp>

#include <map>

namespace engine {

// The engine's key for an SDL key code; Unknown for keys the engine does not name.
Key keyFromSdl(SDL_Keycode code);

class InputPump {
 public:
  // windowSize is in SDL's window coordinates (mouse events), drawableSize in pixels.
  void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  // Starts a frame: fingers that get no event before endFrame are reported stationary.
  void beginFrame();
  void handle(const SDL_Event& event, InputSink& sink);
  void endFrame(InputSink& sink);
  // Ends every held finger as cancelled (focus lost, app sent to the background).
  void cancelTouches(InputSink& sink);
  int activeTouches() const { return static_cast<int>(m_Fingers.size()); }

 private:
  glm::vec2 mouseToPixels(int x, int y) const;
  glm::vec2 fingerToPixels(float x, float y) const;
  int fingerId(SDL_FingerID id, bool create);

  glm::ivec2 m_WindowSize{540, 960};
  glm::ivec2 m_DrawableSize{540, 960};
  struct Finger {
    int id;
    glm::vec2 px;
    bool reported;  // had an event this frame
  };
  std::map<SDL_FingerID, Finger> m_Fingers;
};

}  // namespace engine
