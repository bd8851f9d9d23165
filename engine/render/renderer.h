#pragma once
// Draws a RenderFrame with OpenGL ES 3.0 (GLSL ES 3.00, so the same code runs on Android):
// sky gradient, lit meshes, debug lines, camera-facing particles, then the UI in list order.
// Needs a current GL ES 3 context for everything but construction.
#include "engine/render/bitmap.h"
#include "engine/render/font.h"
#include "engine/render/render_frame.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int uiQuads = 0;
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Sets up GL and builds the programs a first frame needs (sky and UI); the others are built
  // on first use or by buildPrograms(). False with a message when GL fails.
  bool init(std::string* error = nullptr);
  // Builds every program not built yet, so that no later frame waits for the driver's
  // compiler (the window does it once its first frame is shown). A program the driver refuses
  // is logged once and its pass is skipped.
  void buildPrograms();
  void render(const RenderFrame& frame, glm::ivec2 viewportSize);
  // Registers a texture under a name usable as a UiDraw sprite; replaces an existing one.
  // Rows bottom-up.
  void registerTexture(const std::string& name, const Bitmap& image);
  // Whether a texture of that name is loaded or registered (a failed load counts as not).
  bool hasTexture(const std::string& name) const;
  // Asked first for a sprite name the renderer does not know yet, before it looks for a file
  // (the UI's in-memory sprites come this way).
  using TextureProvider = std::function<bool(const std::string& name, Bitmap& out)>;
  void setTextureProvider(TextureProvider provider);
  // Reads the current colour buffer back (rows bottom-up, alpha forced opaque).
  Bitmap readPixels(glm::ivec2 size) const;

  Font& font();
  // Loads the UI font (from the running engine's content, else the system's) unless one is
  // loaded; the engine does it when it starts on a window.
  void loadDefaultFont();
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
