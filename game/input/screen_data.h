#pragma once
// Screen size and density: positions are measured in inches (pixels / FinalDPI).
#include <glm/glm.hpp>

namespace game {

class ScreenData {
 public:
  static constexpr float kFallbackDpi = 320.0f;

  void CalculateData(bool i_LogData);

  glm::vec2 originalRes() const { return m_OriginalRes; }
  float originalDpi() const { return m_OriginalDPI; }
  glm::vec2 ScreenSizeInch() const { return m_ScreenSizeInch; }
  glm::vec2 screenSizeCm() const { return m_ScreenSizeCm; }
  // Recalculates silently first.
  float ScreenDiagonalSizeInches();

  float FinalDPI = kFallbackDpi;

 private:
  // The display's physical density as the platform's display metrics report it (0: unknown).
  float getDPI();

  glm::vec2 m_OriginalRes{0};
  float m_OriginalDPI = 0;
  glm::vec2 m_ScreenSizeInch{0};
  glm::vec2 m_ScreenSizeCm{0};
  glm::vec2 m_ScalingVector{1, 1};
  float m_Scaling = 1;
};

}  // namespace game
