#pragma once
// Marks a dressing mesh of a level with the theme colour it wears: the slot of the theme and a
// shade of it. LevelLook paints every marked mesh of a level when the level is added.
#include <string>

#include "engine/core/component.h"

class LookPaint : public engine::Component {
  ENGINE_COMPONENT(LookPaint, engine::Component)

 public:
  // "panel", "grout", "side", "floor", "hall" or "trim".
  const std::string& Slot() const { return m_Slot; }
  float Shade() const { return m_Shade; }

 private:
  std::string m_Slot;
  float m_Shade = 1.0f;
};
