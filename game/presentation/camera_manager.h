#pragma once
// Owns the scene's rendering camera and the follow camera that frames the player. Each new level
// hands the follow camera over to that level's player in two frames; half a second later it
// announces onFocusOnPlayer, when the figures make their opening jump.
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"

#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"

namespace game {

class Level;

class CameraManager : public Singleton<CameraManager> {
  ENGINE_COMPONENT(CameraManager, Singleton<CameraManager>)

 public:
  // How long after the follow camera is on the focus is announced (unscaled seconds).
  static constexpr float kFocusDelay = 0.5f;

  static engine::Event<> onFocusOnPlayer;

  engine::Camera* MainCamera() const { return m_MainCamera.get(); }
  engine::FollowCamera* playerCamera() const { return m_PlayerCamera.get(); }

  void onLevelAdded(Level* level);

  void resolveReferences() override { setRefs(); }

  // Screen pixels per world unit at the player's depth that make a drag put the hand under the
  // finger: a drag of one inch (FinalDPI pixels) moves the desired point DragMultiplier times
  // DragSensitivity units.
  static float pixelsPerUnit();

 protected:
  void onEnable() override;
  void onDisable() override;
  // Frames the view to the drag scale, and holds it still while the player drags a hand.
  void lateUpdate() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void setRefs();
  engine::Routine waitAndSetupCamera();
  void focusOnPlayer();

  engine::Ref<engine::Camera> m_MainCamera;          // "Main Camera"
  engine::Ref<engine::FollowCamera> m_PlayerCamera;  // "PlayerCamera"
  engine::Ref<Level> m_Level;
};

}  // namespace game
