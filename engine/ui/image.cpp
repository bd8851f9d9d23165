/*
 * Registers the image's fields for reflection, sets up sprite content loading along with them, and
 * limits the fill amount.
 */
#include "engine/ui/image.h"
#include "engine/core/reflect.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(Image, "Image") {
  Sprite::registerContentLoader();
  t.field("m_Sprite", &Image::m_Sprite)
      .field("m_FillMethod", &Image::m_FillMethod)
      .field("m_FillOrigin", &Image::m_FillOrigin)
      .field("m_FillClockwise", &Image::m_FillClockwise)
      .field("m_FillAmount", &Image::m_FillAmount);
}

// 1.5 is stored as 1 and -0.2 as 0.
void Image::setFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
