#pragma once
// Builds the RenderFrame of the live scene: the main camera and its sky, the first
// directional light, every active mesh renderer and particle effect, then the UI from the
// collector the UI layer installs, and the debug lines queued this frame (plus the physics
// outlines when asked).
#include <glm/glm.hpp>

#include "engine/render/render_frame.h"

#include <functional>
#include <vector>

namespace engine {

class SceneRenderer {
 public:
  using UiCollector = std::function<void(std::vector<UiDraw>&)>;

  void build(RenderFrame& frame);

  // Appends the UI draws in drawing order (the canvas collector).
  void setUiCollector(UiCollector collector) { m_UiCollector = std::move(collector); }
  // Queues a line for the next built frame only.
  void debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour);
  // Draws the colliders and joints of the physics world over the scene (a debugging aid).
  void setShowPhysics(bool show) { m_ShowPhysics = show; }
  bool showPhysics() const { return m_ShowPhysics; }

 private:
  UiCollector m_UiCollector;
  std::vector<DebugLine> m_DebugLines;
  bool m_ShowPhysics = false;
};

}  // namespace engine
