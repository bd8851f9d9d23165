#include "engine/core/engine_part.h"
#include "engine/render/follow_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER(FollowCamera, "FollowCamera") {
  t.field("follow", &FollowCamera::follow_)
      .field("camera", &FollowCamera::camera_)
      .field("followOffset", &FollowCamera::offset_)
      .field("damping", &FollowCamera::damping_)
      .field("fieldOfView", &FollowCamera::fieldOfView_)
      .field("snapOnEnable", &FollowCamera::snapOnEnable_)
      .field("pixelsPerUnit", &FollowCamera::pixelsPerUnit_);
}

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
  snapNext_ = snapOnEnable_;
}

void FollowCamera::onDisable() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FollowCamera::setFollow(Transform* target) {
  if (follow_.get() != target) snapNext_ = snapOnEnable_;
  follow_ = target;
}

Camera* FollowCamera::targetCamera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::main();
}

glm::vec3 FollowCamera::effectiveOffset() const {
  glm::vec3 offset = offset_;
  const Camera* cam = targetCamera();
  const float fov = fieldOfView_ > 0.0f ? fieldOfView_ : (cam ? cam->fieldOfView() : 60.0f);
  const glm::vec2 screen = Camera::screenSize();
  const float height = screen.y;
  if (!(height > 0.0f && fov > 0.0f && fov < 179.0f)) return offset;
  const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
  if (pixelsPerUnit_ > 0.0f) {
    // The view's height at distance d is 2 d tan(fov / 2) units over `height` pixels.
    const float distance = height / (pixelsPerUnit_ * 2.0f * tanHalf);
    offset.z = offset_.z > 0.0f ? distance : -distance;
  }
  if (framedArea_.width > 0.0f && framedArea_.height > 0.0f) {
    // Moving the camera across its view by the area's offset from the screen's centre (in units
    // at the target's depth) puts the framing in the area.
    const float unitsPerPixel = 2.0f * std::abs(offset.z) * tanHalf / height;
    const glm::vec2 centre(framedArea_.x + framedArea_.width * 0.5f, framedArea_.y + framedArea_.height * 0.5f);
    const glm::vec2 shift = (screen * 0.5f - centre) * unitsPerPixel;
    offset += transform().rotation() * glm::vec3(shift, 0.0f);
  }
  return offset;
}

void FollowCamera::step(float dt) {
  Transform* target = follow_.get();
  if (target && held_ && !snapNext_) target = nullptr;  // stay put while held
  if (target) {
    const glm::vec3 desired = target->position() + effectiveOffset();
    glm::vec3 pos = transform().position();
    if (snapNext_) {
      pos = desired;
    } else {
      for (int axis = 0; axis < 3; ++axis) {
        const float d = damping_[axis];
        // Exponential easing: frame-rate independent, no overshoot.
        const float k = d > 1e-4f ? 1.0f - std::exp(-dt * 4.0f / d) : 1.0f;
        pos[axis] += (desired[axis] - pos[axis]) * k;
      }
    }
    snapNext_ = false;
    transform().setPosition(pos);
  }
  Camera* cam = targetCamera();
  if (!cam || cam->gameObject() == gameObject()) return;
  cam->transform().setPositionAndRotation(transform().position() + viewOffset_, transform().rotation());
  if (fieldOfView_ > 0.0f) cam->setFieldOfView(fieldOfView_);
}

}  // namespace engine
