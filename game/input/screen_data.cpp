/*
 * Works out the density that converts pixels to inches, and the screen's size from it. The results
 * are a snapshot: they stay as they are until CalculateData runs again.
 */
#include "game/input/screen_data.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/input/input_api.h"

namespace game {

namespace {
std::string text(glm::vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
}  // namespace

float ScreenData::getDPI() { return engine::Display::metricsBridge().displayDensity(); }

void ScreenData::CalculateData(bool i_LogData) {
  m_OriginalRes = glm::vec2(static_cast<float>(engine::Display::width()),
                            static_cast<float>(engine::Display::height()));
  // This density only tells whether the platform knows one; the divisor itself comes from the
  // engine's dpi below.
  m_OriginalDPI = getDPI();
  m_ScalingVector = glm::vec2(1, 1);
  m_Scaling = (m_ScalingVector.x + m_ScalingVector.y) * 0.5f;
  const float engineDpi = engine::Display::dpi() / m_Scaling;
  // The fallback also covers an engine density of 0, so no position is divided by zero.
  FinalDPI = (m_OriginalDPI != 0.0f && engineDpi > 0.0f && std::isfinite(engineDpi)) ? engineDpi
                                                                                     : kFallbackDpi;
  // 1080 x 1920 pixels at the fallback of 320 make 3.375 x 6 inches.
  m_ScreenSizeInch = m_OriginalRes / FinalDPI;
  m_ScreenSizeCm = m_ScreenSizeInch * 2.54f;
  if (i_LogData) {
    engine::logError("Original Resolution - {}", text(m_OriginalRes));
    engine::logError("Original DPI - {}", m_OriginalDPI);
    engine::logError("DPI - {}", FinalDPI);
    engine::logError("Size Inches - {}", text(m_ScreenSizeInch));
    engine::logError("Size Cm - {}", text(m_ScreenSizeCm));
    engine::logError("Scaling Vector - {}", text(m_ScalingVector));
    engine::logError("Scaling - {}", m_Scaling);
  }
}

float ScreenData::ScreenDiagonalSizeInches() {
  // This refreshes FinalDPI as well, so conversions that read it afterwards use the new density.
  CalculateData(false);
  return glm::length(m_ScreenSizeInch);
}

}  // namespace game
