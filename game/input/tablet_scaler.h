#pragma once
// Squarer screens (tablets) match the canvas to the screen height, so the portrait layout is not
// cut off at the sides; 3:5 screens take the middle way.
#include "engine/ui/canvas_scaler.h"

namespace game {

class TabletScaler : public engine::Component {
  ENGINE_COMPONENT(TabletScaler, engine::Component)

 public:
  // Euclid's remainder loop.
  static int GCD(int num1, int num2);
  // The weighting for a screen, or `current` when the ratio asks for no change.
  static float weightingFor(int width, int height, float current);

  void resolveReferences() override;

 protected:
  void awake() override { checkResolution(); }

 private:
  void checkResolution();

  engine::Ref<engine::CanvasScaler> m_CanvasScaler;
};

}  // namespace game
