#pragma once
// Turns the UI canvases into UiDraws: graphics in drawing order (root canvases by sorting
// order, then hierarchy order), corners in screen pixels, colours with the canvas groups'
// alpha multiplied in, text sizes and sprite borders at the canvas's scale. It also answers
// the renderer for sprites that live only in memory (built-in and generated ones).
#include "engine/render/bitmap.h"
#include "engine/render/render_frame.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Renderer;
class SceneRenderer;
class Sprite;

class UiCollector {
 public:
  void collect(std::vector<UiDraw>& out);
  // Pixels of a sprite met by collect(), by its name; false for names it has not met.
  bool spritePixels(const std::string& name, Bitmap& out) const;
  // Makes this collector the scene's UI source and the renderer's texture source.
  void install(SceneRenderer& scene, Renderer& renderer);

 private:
  std::unordered_map<std::string, std::weak_ptr<const Sprite>> m_Sprites;
};

}  // namespace engine
