#include "engine/window/window.h"

#include "engine/window/input_pump.h"
#include "engine/window/window_activity.h"

#include "engine/core/log.h"
#include "engine/platform/display.h"
#include "engine/render/bitmap.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {

constexpr const char* kRasteriserThreads = "LP_NUM_THREADS";

// SDL's video setup and Mesa's driver keep allocations for the life of the process that they
// never free; the leak checker is told to look away while they are made, so that it keeps
// reporting our own leaks.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};

}  // namespace

std::unique_ptr<Window> Window::create(const WindowSettings& settings, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what;
    return nullptr;
  };
  [[maybe_unused]] DriverAllocations driver;
  // Mesa's software rasteriser (llvmpipe) starts a thread per core. At this window's size four
  // share the frame's pixels as fast as one per core does, for less CPU, steadier frames and a
  // quicker start (docs/rendering.md has the figures). Only llvmpipe reads the variable; a value
  // the user set is kept, and it is taken back below when the driver turns out to be another.
  const bool setRasteriserThreads = !SDL_getenv(kRasteriserThreads);
  if (setRasteriserThreads)
    SDL_setenv(kRasteriserThreads, std::to_string(std::clamp(SDL_GetCPUCount(), 1, 4)).c_str(), 0);
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string askedName = asked && *asked ? asked : "";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail("SDL video driver " +
                (askedName.empty() ? std::string("(none found)") : "\"" + askedName + "\"") + ": " +
                SDL_GetError());
  const std::string videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  // Without a display SDL falls back to drivers that show nothing; a window nobody can see is
  // a failure unless one of them was asked for by name.
  if ((videoDriver == "offscreen" || videoDriver == "dummy") && askedName != videoDriver) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display: SDL fell back to its \"" + videoDriver +
                "\" video driver, which shows nothing (set DISPLAY, or SDL_VIDEODRIVER=" +
                videoDriver + " to run unseen)");
  }
  std::unique_ptr<Window> w(new Window());
  auto failWith = [&](const std::string& what) {
    return fail("video driver \"" + videoDriver + "\": " + what);
  };
  w->m_Pump = std::make_unique<InputPump>();
  w->m_Activity = std::make_unique<WindowActivity>();
  w->m_PauseWhenInactive = settings.pauseWhenInactive;
  w->m_SwapWaits = videoDriver != "offscreen";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->m_Window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, settings.size.x, settings.size.y, flags);
  if (!w->m_Window) return failWith(std::string("window: ") + SDL_GetError());
  w->m_Context = SDL_GL_CreateContext(w->m_Window);
  if (!w->m_Context) return failWith(std::string("OpenGL ES 3.0 context: ") + SDL_GetError());
  const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (setRasteriserThreads && !(glRenderer && std::strstr(glRenderer, "llvmpipe")))
    unsetenv(kRasteriserThreads);
  if (settings.vsync && SDL_GL_SetSwapInterval(1) != 0)
    logInfo("Window: vsync not available ({})", SDL_GetError());

  // The window is made before the engine; the engine points Display at it when it starts.

  std::string glError;
  if (!w->m_Renderer->init(&glError)) return failWith("renderer: " + glError);
  // A first frame of what the game's first frame draws (sky and UI), so the driver sets itself
  // up here and the window never shows uninitialised memory. The other pipelines are built
  // once the game's first frame is shown (Renderer::buildPrograms).
  RenderFrame warmUp;
  warmUp.ui.push_back(UiDraw::rect({0, 0}, {1, 1}, glm::vec4(0.0f, 0.0f, 0.0f, 0.01f)));
  w->render(warmUp);
  glFinish();
  return w;
}

Window::~Window() {
  // The renderer's GL objects go while the context is still current.
  m_Renderer.reset();
  if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
  if (m_Window) Display::windowClosed(m_Window);
  if (m_Window) SDL_DestroyWindow(m_Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (!m_Window || SDL_GetWindowDisplayMode(m_Window, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_Window, &w, &h);
  return {w, h};
}

bool Window::pollEvents(InputSink* sink) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m_Window, &ww, &wh);
  m_Pump->setSizes({ww, wh}, drawableSize());
  m_Pump->beginFrame();
  SDL_Event e;
  bool pauseChanged = false;
  while (SDL_PollEvent(&e)) {
    if (isFullscreenToggle(e)) {
      if (e.type == SDL_KEYDOWN && !e.key.repeat) setFullscreen(!fullscreen());
      continue;
    }
    if (m_PauseWhenInactive && m_Activity->handle(e)) pauseChanged = true;
    if (e.type == SDL_QUIT) m_Quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) m_Quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      const glm::ivec2 drawable = drawableSize();
      m_Pump->setSizes({e.window.data1, e.window.data2}, drawable);
      Display::setScreenSize(drawable.x, drawable.y);
    }
    if (sink) m_Pump->handle(e, *sink);
  }
  if (sink) m_Pump->endFrame(*sink);
  if (pauseChanged) {
    logInfo(paused() ? "Window: paused while the player is away" : "Window: resumed");
    if (m_PauseListener) m_PauseListener(paused());
  }
  return !m_Quit;
}

bool Window::paused() const { return m_Activity->paused(); }

void Window::waitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
         0;
}

void Window::setFullscreen(bool on) {
  // The desktop's own mode: no mode switch, so leaving it is instant and the display keeps its
  // resolution; the game sees an ordinary resize.
  if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logWarning("Window: cannot {} fullscreen ({})", on ? "enter" : "leave", SDL_GetError());
  else
    logInfo("Window: {}", on ? "fullscreen" : "windowed");
}

bool Window::setIcon(const Bitmap& image) {
  if (image.empty()) return false;
  // SDL wants rows top-down; ours run bottom-up.
  const size_t stride = static_cast<size_t>(image.width) * 4;
  std::vector<std::uint8_t> rows(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.rgba[stride * static_cast<size_t>(image.height - 1 - y)], stride,
                &rows[stride * static_cast<size_t>(y)]);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      rows.data(), image.width, image.height, 32, static_cast<int>(stride), SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_SetWindowIcon(m_Window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
  return true;
}

bool Window::writeScreenshot(const std::string& path) const {
  const Bitmap img = m_Renderer->readPixels(drawableSize());
  if (FileStatus st = writePng(path, img); !st) {
    logError("Cannot write screenshot {}: {}", path, st.error);
    return false;
  }
  return true;
}

void Window::present() {
  // SDL's offscreen driver draws into a pbuffer, whose swap is a no-op: without a flush Mesa keeps
  // every frame's queued commands and uploads, and memory grows by a few hundred KB a frame.
  // Elsewhere the swap flushes anyway, so this costs nothing there. A flush alone still lets the
  // game run ahead of a software rasteriser that falls behind (a loaded machine), each frame
  // queued holding its own memory, so there the frame is waited for, as a real swap would.
  if (m_SwapWaits)
    glFlush();
  else
    glFinish();
  SDL_GL_SwapWindow(m_Window);
}

}  // namespace engine
