#pragma once
// The player's hand steering: a press on one of the figure's hands makes it let go and steers
// it, a drag moves its desired point with the finger, a release makes it grab what lies under it.
// Input goes live once the figure has ended its start jump.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/event.h"
#include "engine/physics/physics.h"
#include "game/player/stickable_handler.h"

namespace engine {
class Camera;
}

namespace game {

class PlayerStickablePart;

class PlayerInputHandler : public StickableHandler {
  ENGINE_COMPONENT(PlayerInputHandler, StickableHandler)

 public:
  // The ray that picks a hand: its length.
  static constexpr float kPickLength = 40.0f;
  // A press this close to a hand's centre on the screen picks it (a fingertip's half width),
  // or anywhere on the hand when it is drawn larger than that.
  static constexpr float kPickMillimetres = 5.0f;

  // The hand a press at this screen point (pixels) picks, or none: of the colliders on the
  // PlayerArm layers near the press ray, the one nearest the press on the screen decides, and
  // it must be one of the player's hands. A press on a ball the player holds that picks no
  // hand picks the hand holding it.
  PlayerStickablePart* pickHand(glm::vec2 position) const;
  // The pick distance in pixels at the screen's density.
  static float pickRadiusPixels();

  // Raised once the player's figure has ended its start jump and input is live.
  static engine::Event<> onJumped;

  glm::vec3 startPosition() const { return m_StartPosition; }

 protected:
  void onDisable() override;
  void onEndJump() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  friend class PlayerInputHandlerProbe;  // tests drive the input handlers directly
  void onInputDown(glm::vec2 position);
  void onDrag(glm::vec2 drag);
  void onInputUp(glm::vec2 position);
  void unsubscribe();
  // The player's hand that holds a ball drawn under this screen point, or none.
  PlayerStickablePart* handUnderHeldBall(glm::vec2 position, const engine::Camera& camera,
                                         glm::vec3 eye, float perPixel) const;
  static engine::Camera* m_MainCamera();
  static const GameplayVariablesEditor::ClimbingData& m_ClimbingData();

  glm::vec3 m_StartPosition{0.0f};
  // The pick's cast, sized up front and kept, so a press costs no heap.
  mutable std::vector<engine::RaycastHit> m_PickHits = std::vector<engine::RaycastHit>(16);
};

}  // namespace game
