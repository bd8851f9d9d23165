#pragma once
// The virtual follow camera: while enabled it keeps its own transform at the follow target
// plus a framing offset, easing each axis with its damping, and hands its pose to the
// rendering camera after every lateUpdate of the frame. Disabled, it leaves the rendering
// camera where it is.
#include <memory>
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct EnginePart;

class Transform;

class FollowCamera : public Component {
  ENGINE_COMPONENT(FollowCamera, Component)

 public:
  Transform* follow() const { return follow_.get(); }
  void setFollow(Transform* target);
  glm::vec3 followOffset() const { return offset_; }
  void setFollowOffset(const glm::vec3& offset) { offset_ = offset; }
  glm::vec3 damping() const { return damping_; }
  void setDamping(const glm::vec3& seconds) { damping_ = seconds; }
  // Scale of the view at the target's depth, in screen pixels per world unit; when above 0 the
  // camera's distance behind the target (the offset's z) is chosen to give it on the present
  // screen, so that a length of finger travel maps to the same world length on every screen.
  // 0 keeps the offset as it is.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu; }
  // The part of the screen the framing is for, in pixels from the bottom-left (a HUD band or
  // a notch left out): the offset places the target relative to this area's centre instead of
  // the screen's. Empty (the default) is the whole screen.
  const ScreenRect& framedArea() const { return framedArea_; }
  void setFramedArea(const ScreenRect& area) { framedArea_ = area; }
  // The offset in use: the configured one, with its depth worked out from pixelsPerUnit and
  // moved so that the framing sits in the framed area.
  glm::vec3 effectiveOffset() const;
  // While held the camera stays where it is (nothing under a finger slides on the screen);
  // released, it eases back onto its target.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }

  // A shift of the rendering camera alone, outside the easing (a look across the level): the
  // following itself goes on untouched, so a shift that ends at zero leaves the view exactly
  // where it would have been.
  glm::vec3 viewOffset() const { return viewOffset_; }
  void setViewOffset(const glm::vec3& offset) { viewOffset_ = offset; }

  // The rendering camera it drives; Camera::main() when none is set.
  void setCamera(Camera* camera) { camera_ = camera; }
  Camera* targetCamera() const;

  // One step of following and the hand-over to the rendering camera (the camera subsystem
  // calls it once per frame).
  void step(float dt);

  static const std::vector<FollowCamera*>& activeFollowCameras();
  static std::unique_ptr<EnginePart> makeRegistry();  // the engine owns the list and its frame step

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Ref<Transform> follow_;
  Ref<Camera> camera_;
  glm::vec3 offset_{0.0f, 1.0f, -12.0f};  // from the target to the camera, world axes
  glm::vec3 viewOffset_{0.0f};
  glm::vec3 damping_{0.3f, 0.3f, 0.3f};  // seconds to close most of the gap, per axis; 0 snaps
  float fieldOfView_ = 0.0f;  // degrees; 0 keeps the rendering camera's own
  float pixelsPerUnit_ = 0.0f;
  ScreenRect framedArea_;
  bool held_ = false;
  bool snapOnEnable_ = true;  // jump to the framing when enabled or retargeted, then ease
  bool snapNext_ = true;
};

}  // namespace engine
