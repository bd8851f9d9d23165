#pragma once
// Fits its UI panel into the screen's safe area (notches, rounded corners, system bars), once,
// when it is created.
#include "engine/ui/rect_transform.h"

class SafeArea : public engine::Component {
  ENGINE_COMPONENT(SafeArea, engine::Component)

 public:
  void resolveReferences() override { SetRefs(); }
  void SetRefs();

 protected:
  void awake() override { updateCanvasRect(); }

 private:
  void updateCanvasRect();

  engine::Ref<engine::RectTransform> m_UiRect;
};
