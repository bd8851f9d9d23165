#pragma once
// A sprite (or a plain colour rectangle when there is none) stretched over the rectangle,
// optionally filled only in part.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic)
 public:
  // The same values and origins as the renderer's: Horizontal 0 left, 1 right; Vertical 0 bottom,
  // 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

  const SpritePtr& sprite() const { return m_Sprite; }
  void setSprite(SpritePtr sprite) { m_Sprite = std::move(sprite); }
  FillMethod fillMethod() const { return m_FillMethod; }
  void setFillMethod(FillMethod method) { m_FillMethod = method; }
  int fillOrigin() const { return m_FillOrigin; }
  void setFillOrigin(int origin) { m_FillOrigin = origin; }
  bool fillClockwise() const { return m_FillClockwise; }
  void setFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }
  // Kept in [0, 1].
  float fillAmount() const { return m_FillAmount; }
  void setFillAmount(float amount);

 private:
  SpritePtr m_Sprite;
  FillMethod m_FillMethod = FillMethod::None;
  int m_FillOrigin = 0;
  bool m_FillClockwise = true;
  float m_FillAmount = 1.0f;
};

}  // namespace engine
