#pragma once
// Builds the RenderFrame of the live scene: the main camera and its sky, the first
// directional light, every active mesh renderer and particle effect, then the UI from the
// collector the UI layer installs, and the debug lines queued this frame.
#include "engine/render/render_frame.h"

#include <functional>
#include <vector>

namespace engine {

class SceneRenderer {
 public:
  using UiCollector = std::function<void(std::vector<UiDraw>&)>;

  void build(RenderFrame& frame);

  // Appends the UI draws in drawing order (the canvas collector).
  void setUiCollector(UiCollector collector) { uiCollector_ = std::move(collector); }
  // Queues a line for the next built frame only.
  void debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour);

 private:
  UiCollector uiCollector_;
  std::vector<DebugLine> debugLines_;
};

}  // namespace engine
