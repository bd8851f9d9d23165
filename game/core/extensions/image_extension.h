#pragma once
#include <glm/glm.hpp>

#include "game/core/ui.h"

namespace game {

namespace Extensions {

class ImageExtension {
 public:
  // Keeps red, green and blue.
  static void SetAlpha(engine::Image* image, float alpha) {
    if (!image) return;
    glm::vec4 c = image->color();
    c.w = alpha;
    image->setColor(c);
  }
};

}  // namespace Extensions

}  // namespace game
