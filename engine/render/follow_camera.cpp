#include "engine/render/follow_camera.h"
#include "engine/core/engine_part.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<FollowCamera*>& registry();

// Runs the follow cameras after every lateUpdate, so they see where things ended up.
struct FollowCameraSystem : Subsystem {
  SubsystemSlot slot() const override { return SubsystemSlot::FollowCameras; }
  void lateFrame() override {
    const float dt = Time::deltaTime();
    // By index, without a copy (this runs every frame): should a step ever change the list,
    // the loop still reads only live entries.
    const auto& cams = registry();
    for (size_t i = 0; i < cams.size(); ++i) cams[i]->step(dt);
  }
};

struct Registry final : EnginePart {
  static constexpr PartId kPart = PartId::FollowCameras;
  std::vector<FollowCamera*> list;
  FollowCameraSystem system;
  Registry() { World::instance().addSubsystem(&system); }
  ~Registry() override { World::instance().removeSubsystem(&system); }
};

std::vector<FollowCamera*>& registry() { return enginePart<Registry>().list; }

}  // namespace

const std::vector<FollowCamera*>& FollowCamera::activeFollowCameras() { return registry(); }
std::unique_ptr<EnginePart> FollowCamera::makeRegistry() { return std::make_unique<Registry>(); }

void FollowCamera::onEnable() {
  registry().push_back(this);
  m_SnapNext = m_SnapOnEnable;
}

void FollowCamera::onDisable() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FollowCamera::setFollow(Transform* target) {
  if (m_Follow.get() != target) m_SnapNext = m_SnapOnEnable;
  m_Follow = target;
}

Camera* FollowCamera::targetCamera() const {
  if (Camera* c = m_Camera.get()) return c;
  return Camera::main();
}

glm::vec3 FollowCamera::effectiveOffset() const {
  glm::vec3 offset = m_Offset;
  const Camera* cam = targetCamera();
  const float fov = m_FieldOfView > 0.0f ? m_FieldOfView : (cam ? cam->fieldOfView() : 60.0f);
  const glm::vec2 screen = Camera::screenSize();
  const float height = screen.y;
  if (!(height > 0.0f && fov > 0.0f && fov < 179.0f)) return offset;
  const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
  if (m_PixelsPerUnit > 0.0f) {
    // The view's height at distance d is 2 d tan(fov / 2) units over `height` pixels.
    const float distance = height / (m_PixelsPerUnit * 2.0f * tanHalf);
    offset.z = m_Offset.z > 0.0f ? distance : -distance;
  }
  if (m_FramedArea.width > 0.0f && m_FramedArea.height > 0.0f) {
    // Moving the camera across its view by the area's offset from the screen's centre (in units
    // at the target's depth) puts the framing in the area.
    const float unitsPerPixel = 2.0f * std::abs(offset.z) * tanHalf / height;
    const glm::vec2 centre(m_FramedArea.x + m_FramedArea.width * 0.5f,
                           m_FramedArea.y + m_FramedArea.height * 0.5f);
    const glm::vec2 shift = (screen * 0.5f - centre) * unitsPerPixel;
    offset += transform().rotation() * glm::vec3(shift, 0.0f);
  }
  return offset;
}

void FollowCamera::step(float dt) {
  Transform* target = m_Follow.get();
  if (target && m_Held && !m_SnapNext) target = nullptr;  // stay put while held
  if (target) {
    const glm::vec3 desired = target->position() + effectiveOffset();
    glm::vec3 pos = transform().position();
    if (m_SnapNext) {
      pos = desired;
    } else {
      for (int axis = 0; axis < 3; ++axis) {
        const float d = m_Damping[axis];
        // Exponential easing: frame-rate independent, no overshoot.
        const float k = d > 1e-4f ? 1.0f - std::exp(-dt * 4.0f / d) : 1.0f;
        pos[axis] += (desired[axis] - pos[axis]) * k;
      }
    }
    m_SnapNext = false;
    transform().setPosition(pos);
  }
  Camera* cam = targetCamera();
  if (!cam || cam->gameObject() == gameObject()) return;
  cam->transform().setPositionAndRotation(transform().position() + m_ViewOffset,
                                          transform().rotation());
  if (m_FieldOfView > 0.0f) cam->setFieldOfView(m_FieldOfView);
}

}  // namespace engine
