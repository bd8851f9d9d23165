#pragma once
// The desktop and Android window: SDL2 with an OpenGL ES 3.0 context, vsync, a renderer for
// it, display density and the event pump. Close or Escape (Android's back key) asks to quit.
#include "engine/render/renderer.h"
#include "engine/window/input_pump.h"
#include "engine/window/input_sink.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "gripdunk";
  glm::ivec2 size{540, 960};  // portrait phone shape
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // for tests and screenshots
  float fallbackDpi = 160.0f;  // used when the platform reports no density (Xvfb, offscreen)
};

// A rectangle in pixels, origin bottom-left.
struct PixelRect {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
};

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

  glm::ivec2 drawableSize() const;  // pixels
  float dpi() const { return dpi_; }
  PixelRect safeArea() const;  // the whole window on desktop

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
  float dpi_ = 160.0f;
  bool quit_ = false;
  InputPump pump_;
  std::unique_ptr<Renderer> renderer_ = std::make_unique<Renderer>();
};

}  // namespace engine
