#pragma once
// The desktop and Android window: SDL2 with an OpenGL ES 3.0 context, vsync, a renderer for
// it and the event pump. Close or Escape (Android's back key) asks to quit. It pauses while the
// player is away (focus lost, minimised, app in the background) and toggles fullscreen on F11
// and Alt+Enter.
#include "engine/render/renderer.h"
#include "engine/input/input_sink.h"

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
  static std::unique_ptr<Window> create(const WindowSettings& settings, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's events into the sink (may be null) and returns false once quit was asked.
  bool pollEvents(InputSink* sink);
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // The player is away: the front-end runs no frames until this turns false again.
  bool paused() const;
  // Called with the new value whenever paused() changes (the engine silences its sound).
  void setPauseListener(std::function<void(bool paused)> listener) { pauseListener_ = std::move(listener); }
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

  Renderer& renderer() { return *renderer_; }
  void render(const RenderFrame& frame) { renderer_->render(frame, drawableSize()); }
  // Writes the frame drawn since the last present() as PNG; call it before present().
  bool writeScreenshot(const std::string& path) const;
  void present();

  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool quit_ = false;
  bool swapWaits_ = true;  // false for drivers whose swap does not wait for the frame (offscreen)
  std::unique_ptr<InputPump> pump_;  // behind a pointer so SDL's event types stay out of this header
  std::unique_ptr<WindowActivity> activity_;
  bool pauseWhenInactive_ = true;
  std::function<void(bool)> pauseListener_;
  std::unique_ptr<Renderer> renderer_ = std::make_unique<Renderer>();
};

}  // namespace engine
