#pragma once
// Fits its UI panel into the screen's safe area (notches, rounded corners, system bars) when it
// is created, and again whenever the screen or its safe area changes (a resized window,
// fullscreen, a phone turned round), so the HUD never slides under a notch.
#include "engine/platform/display.h"
#include "engine/ui/rect_transform.h"

namespace game {

class SafeArea : public engine::Component {
  ENGINE_COMPONENT(SafeArea, engine::Component)

 public:
  void resolveReferences() override { SetRefs(); }
  void SetRefs();

  // The anchors that fit a panel to `area` on a screen of `screen` pixels; false (anchors left
  // alone) when the screen has no size.
  static bool anchorsFor(const engine::ScreenRect& area, glm::vec2 screen, glm::vec2& anchorMin,
                         glm::vec2& anchorMax);

 protected:
  void awake() override { updateCanvasRect(); }
  void update() override;

 private:
  void updateCanvasRect();

  engine::Ref<engine::RectTransform> m_UiRect;
  // What the anchors were last fitted to.
  engine::ScreenRect m_FittedArea;
  glm::ivec2 m_FittedScreen{0, 0};
};

}  // namespace game
