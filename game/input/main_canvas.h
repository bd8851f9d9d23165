#pragma once
// The one canvas the game's UI lives on, with its scaler, for components that place UI at
// screen points or size it by the scaler's weighting.
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "game/core/singleton.h"

namespace game {

class MainCanvas : public Singleton<MainCanvas> {
  ENGINE_COMPONENT(MainCanvas, Singleton<MainCanvas>)

 public:
  engine::Canvas* Canvas() const { return m_Canvas.get(); }
  engine::CanvasScaler* Scaler() const { return m_Scaler.get(); }

  void resolveReferences() override;

 private:
  engine::Ref<engine::Canvas> m_Canvas;
  engine::Ref<engine::CanvasScaler> m_Scaler;
};

}  // namespace game
