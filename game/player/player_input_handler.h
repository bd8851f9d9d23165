#pragma once
// The player's hand steering: a press on one of the figure's hands makes it let go and steers
// it, a drag moves its desired point with the finger, a release makes it grab what lies under it.
// Input goes live once the figure has ended its start jump.
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "game/player/stickable_handler.h"

namespace engine {
class Camera;
}

class PlayerInputHandler : public StickableHandler {
  ENGINE_COMPONENT(PlayerInputHandler, StickableHandler)

 public:
  // The ray that picks a hand: its length.
  static constexpr float kPickLength = 40.0f;

  // Raised once the player's figure has ended its start jump and input is live.
  static engine::Event<> onJumped;

  glm::vec3 StartPosition() const { return m_StartPosition; }

 protected:
  void onDisable() override;
  void onEndJump() override;

 private:
  friend class PlayerInputHandlerProbe;  // tests drive the input handlers directly
  void onInputDown(glm::vec2 position);
  void onDrag(glm::vec2 drag);
  void onInputUp(glm::vec2 position);
  void unsubscribe();
  static engine::Camera* m_MainCamera();
  static const GameplayVariablesEditor::ClimbingData& m_ClimbingData();

  glm::vec3 m_StartPosition{0.0f};
};
