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
  Transform* follow() const { return m_Follow.get(); }
  void setFollow(Transform* target);
  glm::vec3 followOffset() const { return m_Offset; }
  void setFollowOffset(const glm::vec3& offset) { m_Offset = offset; }
  glm::vec3 damping() const { return m_Damping; }
  void setDamping(const glm::vec3& seconds) { m_Damping = seconds; }
  // Scale of the view at the target's depth, in screen pixels per world unit; when above 0 the
  // camera's distance behind the target (the offset's z) is chosen to give it on the present
  // screen, so that a length of finger travel maps to the same world length on every screen.
  // 0 keeps the offset as it is.
  float pixelsPerUnit() const { return m_PixelsPerUnit; }
  void setPixelsPerUnit(float ppu) { m_PixelsPerUnit = ppu; }
  // The part of the screen the framing is for, in pixels from the bottom-left (a HUD band or
  // a notch left out): the offset places the target relative to this area's centre instead of
  // the screen's. Empty (the default) is the whole screen.
  const ScreenRect& framedArea() const { return m_FramedArea; }
  void setFramedArea(const ScreenRect& area) { m_FramedArea = area; }
  // The offset in use: the configured one, with its depth worked out from pixelsPerUnit and
  // moved so that the framing sits in the framed area.
  glm::vec3 effectiveOffset() const;
  // While held the camera stays where it is (nothing under a finger slides on the screen);
  // released, it eases back onto its target.
  bool held() const { return m_Held; }
  void setHeld(bool held) { m_Held = held; }

  // A shift of the rendering camera alone, outside the easing (a look across the level): the
  // following itself goes on untouched, so a shift that ends at zero leaves the view exactly
  // where it would have been.
  glm::vec3 viewOffset() const { return m_ViewOffset; }
  void setViewOffset(const glm::vec3& offset) { m_ViewOffset = offset; }

  // The rendering camera it drives; Camera::main() when none is set.
  void setCamera(Camera* camera) { m_Camera = camera; }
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
  Ref<Transform> m_Follow;
  Ref<Camera> m_Camera;
  glm::vec3 m_Offset{0.0f, 1.0f, -12.0f};  // from the target to the camera, world axes
  glm::vec3 m_ViewOffset{0.0f};
  glm::vec3 m_Damping{0.3f, 0.3f, 0.3f};  // seconds to close most of the gap, per axis; 0 snaps
  float m_FieldOfView = 0.0f;             // degrees; 0 keeps the rendering camera's own
  float m_PixelsPerUnit = 0.0f;
  ScreenRect m_FramedArea;
  bool m_Held = false;
  bool m_SnapOnEnable = true;  // jump to the framing when enabled or retargeted, then ease
  bool m_SnapNext = true;
};

}  // namespace engine
