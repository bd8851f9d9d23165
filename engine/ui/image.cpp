/*
 * Clamps the fill amount when set: 1.5 is stored as 1.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::setFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
