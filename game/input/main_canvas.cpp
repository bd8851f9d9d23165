#include "game/input/main_canvas.h"
#include "engine/core/reflect.h"

namespace game {

ENGINE_REGISTER(MainCanvas, "MainCanvas") {
  t.field("Canvas", &MainCanvas::m_Canvas).field("Scaler", &MainCanvas::m_Scaler);
}

void MainCanvas::resolveReferences() {
  m_Canvas = gameObject()->getComponent<engine::Canvas>();
  m_Scaler = gameObject()->getComponent<engine::CanvasScaler>();
}

}  // namespace game
