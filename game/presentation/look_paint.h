#pragma once
// Marks a dressing mesh of a level with the theme colour it wears: the slot of the theme and a
// shade of it. LevelLook paints every marked mesh of a level when the level is added.
#include <string>

#include "engine/core/component.h"

namespace game {

class LookPaint : public engine::Component {
  ENGINE_COMPONENT(LookPaint, engine::Component)

 public:
  // "panel", "grout", "side", "floor", "hall" or "trim".
  const std::string& slot() const { return m_Slot; }
  float shade() const { return m_Shade; }

 private:
  std::string m_Slot;
  float m_Shade = 1.0f;
};

}  // namespace game
