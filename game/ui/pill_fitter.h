#pragma once
// Sizes a HUD pill to its label: the pill (anchored by its left edge) grows with the text and
// keeps clear of the piece centred on the row; when even that room is too small, the label's
// font shrinks until the text fits. The wallet's amount can be any integer, "2147.5M" or
// "-2147483648" included.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class PillFitter : public engine::Component {
  ENGINE_COMPONENT(PillFitter, engine::Component)

 public:
  engine::Text* label() const { return m_Label.get(); }
  // The widest the pill may become in its parent now.
  float maxWidth() const;
  // Fits the pill to the label's text at once (it also follows every change by itself).
  void fit();

  void resolveReferences() override;

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  engine::Ref<engine::Text> m_Label;  // the first label among the children
  float m_Padding = 66.0f;            // the pill's width apart from the text: icon, gaps and rim
  float m_MinWidth = 124.0f;
  float m_CentreClearance = 100.0f;  // kept between the pill's right edge and the parent's centre
  float m_FontSize = 0.0f;           // the label's authored size, taken on creation
  std::string m_Fitted;              // text and room the pill was last fitted to
  float m_FittedRoom = -1.0f;
};

}  // namespace game
