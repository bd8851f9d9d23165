/*
 * Keeps the lists of enabled cameras and lights and connects Camera to the projection functions in
 * camera_math. Components add themselves in onEnable and take themselves out in onDisable, and
 * both main() lookups read those lists. The point conversions build a fresh CameraView and read
 * the screen size on each call, so they follow a moved camera or a resized window.
 */
#include "engine/render/camera.h"
#include "engine/core/engine_part.h"

#include "engine/core/game_object.h"
#include "engine/platform/display.h"

#include <algorithm>

namespace engine {

namespace {
// Holds plain pointers and owns none of the components; an entry is valid because onDisable
// removes it.
struct Registry final : EnginePart {
  static constexpr PartId kPart = PartId::Cameras;
  std::vector<Camera*> cameras;
  std::vector<DirectionalLight*> lights;
};
std::vector<Camera*>& cameras() { return enginePart<Registry>().cameras; }
std::vector<DirectionalLight*>& lights() { return enginePart<Registry>().lights; }
template <typename T>
void removeFrom(std::vector<T*>& list, T* item) {
  // Keeps the order of the remaining entries, on which the front() fallbacks in main() rely.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void Camera::onEnable() { cameras().push_back(this); }
void Camera::onDisable() { removeFrom(cameras(), this); }
const std::vector<Camera*>& Camera::activeCameras() { return cameras(); }
std::unique_ptr<EnginePart> Camera::makeRegistry() { return std::make_unique<Registry>(); }

Camera* Camera::main() {
  for (Camera* c : cameras())
    if (c->gameObject()->name() == "Main Camera") return c;
  return cameras().empty() ? nullptr : cameras().front();
}

glm::vec2 Camera::screenSize() {
  // At least 1 pixel each way, so a 0 x 0 display cannot cause a division by zero in the
  // projection.
  return glm::max(
      glm::vec2(static_cast<float>(Display::width()), static_cast<float>(Display::height())),
      glm::vec2(1.0f));
}

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fieldOfView = m_FieldOfView;
  v.nearClip = m_Near;
  v.farClip = m_Far;
  return v;
}

Ray Camera::screenPointToRay(const glm::vec3& screenPx) const {
  return camera_math::screenPointToRay(view(), glm::vec2(screenPx), screenSize());
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  return camera_math::worldToScreenPoint(view(), world, screenSize());
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screenPt) const {
  return camera_math::screenToWorldPoint(view(), screenPt, screenSize());
}

void DirectionalLight::onEnable() { lights().push_back(this); }
void DirectionalLight::onDisable() { removeFrom(lights(), this); }
DirectionalLight* DirectionalLight::main() { return lights().empty() ? nullptr : lights().front(); }

}  // namespace engine
