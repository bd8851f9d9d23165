#pragma once
// The desktop and Android window: SDL2 with an OpenGL ES 3.0 context, vsync, a renderer for
// it and the event pump. Close or Escape (Android's back key) asks to quit. It pauses while the
// player is away (focus lost, minimised, app in the background) and toggles fullscreen on F11
// and Alt+Enter.
#include "engine/input/input_sink.h"
#include "engine/render/renderer.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class InputPump;

struct WindowSettings {
  std::string title = "gripdunk";
  glm::ivec2 size{540, 960};  // portrait phone shape
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // for tests and screenshots
  // Pause while the player is away; off for screenshots, whose hidden window never has focus.
  bool pauseWhenInactive = true;
};

struct Bitmap;
class WindowActivity;

class Window {
 public:
  // Opens the window and its GL context and prepares the renderer. Null with a message in
  // `error` when SDL or GL refuses (e.g. the `dummy` video driver, which has no GL).
  static std::unique_ptr<Window> create(const WindowSettings& settings,
                                        std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's events into the sink (may be null) and returns false once quit was asked.
  bool pollEvents(InputSink* sink);
  bool quitRequested() const { return m_Quit; }
  void requestQuit() { m_Quit = true; }

  // The player is away: the front-end runs no frames until this turns false again.
  bool paused() const;
  // Called with the new value whenever paused() changes (the engine silences its sound).
  void setPauseListener(std::function<void(bool paused)> listener) {
    m_PauseListener = std::move(listener);
  }
  // Sleeps until an event arrives or `milliseconds` pass (a paused loop's wait).
  void waitForEvents(int milliseconds);

  // Fullscreen on the desktop's resolution, or back to the window; the game sees a resize.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // The icon the desktop shows for the window (the task bar, Alt+Tab).
  bool setIcon(const Bitmap& image);

  // The window registers itself with Display, which answers screen size, density (SDL's
  // report, else the --dpi setting; never 0) and safe area for the rest of the engine.
  glm::ivec2 drawableSize() const;  // pixels
  // The refresh rate of the window's display in Hz, 0 when unknown.
  int refreshRate() const;

  Renderer& renderer() { return *m_Renderer; }
  void render(const RenderFrame& frame) { m_Renderer->render(frame, drawableSize()); }
  // Writes the frame drawn since the last present() as PNG; call it before present().
  bool writeScreenshot(const std::string& path) const;
  void present();

  SDL_Window* sdlWindow() const { return m_Window; }

 private:
  Window() = default;
  SDL_Window* m_Window = nullptr;
  void* m_Context = nullptr;
  bool m_Quit = false;
  bool m_SwapWaits = true;  // false for drivers whose swap does not wait for the frame (offscreen)
  std::unique_ptr<InputPump>
      m_Pump;  // behind a pointer so SDL's event types stay out of this header
  std::unique_ptr<WindowActivity> m_Activity;
  bool m_PauseWhenInactive = true;
  std::function<void(bool)> m_PauseListener;
  std::unique_ptr<Renderer> m_Renderer = std::make_unique<Renderer>();
};

}  // namespace engine
