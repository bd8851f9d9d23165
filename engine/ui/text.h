#pragma once
// A text label laid out in its rectangle.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic)
 public:
  // Where the text sits in the rectangle.
  enum class Alignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  const std::string& text() const { return m_Text; }
  // Into the room the text already has: a label that changes in play takes no heap once it has
  // held its longest text.
  void setText(std::string_view text) { m_Text.assign(text); }
  // Canvas units (pixels at scale factor 1).
  float fontSize() const { return m_FontSize; }
  void setFontSize(float size) { m_FontSize = size; }
  Alignment alignment() const { return m_Alignment; }
  void setAlignment(Alignment alignment) { m_Alignment = alignment; }
  // 0 left, 1 centre, 2 right / 0 upper, 1 middle, 2 lower.
  int horizontalAlignment() const { return static_cast<int>(m_Alignment) % 3; }
  int verticalAlignment() const { return static_cast<int>(m_Alignment) / 3; }

 private:
  std::string m_Text;
  float m_FontSize = 32.0f;
  Alignment m_Alignment = Alignment::MiddleCenter;
};

}  // namespace engine
