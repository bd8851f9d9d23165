/*
 * Caches the canvas and scaler found on this component's own object.
 */
#include "game/input/main_canvas.h"

namespace game {

void MainCanvas::resolveReferences() {
  m_Canvas = gameObject()->getComponent<engine::Canvas>();
  m_Scaler = gameObject()->getComponent<engine::CanvasScaler>();
}

}  // namespace game
