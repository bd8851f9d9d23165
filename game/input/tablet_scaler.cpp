/*
 * Picks the canvas's width-or-height weighting from the display size as the component awakes.
 * checkResolution hands the current weighting to weightingFor, which reduces the sides with GCD
 * and compares them, and the scaler is written only when the answer differs.
 */
#include "game/input/tablet_scaler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/input/input_api.h"

namespace game {

void TabletScaler::resolveReferences() {
  m_CanvasScaler = gameObject()->getComponent<engine::CanvasScaler>();
}

int TabletScaler::GCD(int num1, int num2) {
  while (num2 != 0) {
    const int r = num1 % num2;
    num1 = num2;
    num2 = r;
  }
  return num1;
}

float TabletScaler::weightingFor(int width, int height, float current) {
  // The ratio needs both sides; without them the scene's weighting is the only sensible answer.
  if (width <= 0 || height <= 0) {
    engine::logWarning("TabletScaler: the screen is {}x{}; keeping the canvas weighting", width,
                       height);
    return current;
  }
  const int g = GCD(height, width);
  const int h = height / g;
  const int w = width / g;
  // For 1536x2048 the divisor is 512, so h is 4, w is 3 and the weighting is 1. Landscape screens
  // give a negative difference and land here too. The second test keeps 1:2 screens out, whose
  // difference is also 1.
  if (h - w <= 1 && height / width != 2) return 1.0f;
  if (h - w == 2) return 0.5f;
  return current;
}

void TabletScaler::checkResolution() {
  m_CanvasScaler = gameObject()->getComponent<engine::CanvasScaler>();
  engine::CanvasScaler* scaler = m_CanvasScaler.get();
  if (!scaler) return;
  const float current = scaler->matchWidthOrHeight();
  const float next = weightingFor(engine::Display::width(), engine::Display::height(), current);
  if (next != current) scaler->setMatchWidthOrHeight(next);
}

}  // namespace game
