#pragma once
// Sets the scale factor of the Canvas on the same object from the screen size: a reference
// resolution laid out to fit the screen, matching its width (weighting 0), its height (1) or a
// blend of the two, taken in log space so that the two axes count alike:
//   factor = 2 ^ lerp(log2(W / refW), log2(H / refH), weighting)
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class CanvasScaler : public Component {
  ENGINE_COMPONENT(CanvasScaler, Component)
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ScaleMode uiScaleMode() const { return m_UiScaleMode; }
  void setUiScaleMode(ScaleMode mode);
  glm::vec2 referenceResolution() const { return m_ReferenceResolution; }
  void setReferenceResolution(glm::vec2 resolution);
  // 0 = match width, 1 = match height.
  float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
  void setMatchWidthOrHeight(float weighting);
  // The factor of ConstantPixelSize.
  float scaleFactor() const { return m_ScaleFactor; }
  void setScaleFactor(float factor);

  float scaleFactorFor(glm::vec2 screenPixels) const;
  // The weighting is clamped to [0, 1].
  static float matchedScale(glm::vec2 screen, glm::vec2 reference, float weighting);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void changed();

  ScaleMode m_UiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 m_ReferenceResolution{1080.0f, 1920.0f};
  float m_MatchWidthOrHeight = 0.0f;
  float m_ScaleFactor = 1.0f;
};

}  // namespace engine
