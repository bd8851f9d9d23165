#pragma once
// Steers one hand of a figure at a time: every physics step it pulls the active hand toward the
// desired point, limited to a reach around the spine, while another hand holds the figure. It
// starts the figure's jump when the camera focuses on the player. Subclasses choose the active
// hand and the desired point.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/core/game_config.h"

namespace game {

class MainBodyPart;
class StickablePart;

class StickableHandler : public engine::Component {
  ENGINE_COMPONENT(StickableHandler, engine::Component)

 public:
  MainBodyPart* getMainBodyPart() const;
  StickablePart* activeHand() const;
  glm::vec3 DesiredPosition() const { return m_DesiredPosition; }

  void resolveReferences() override { setRefs(); }

 protected:
  virtual void setRefs();
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

  // The figure's start jump has ended.
  virtual void onEndJump() {}
  // One physics step's pull on the active hand.
  virtual void giveForce();
  // The desired point limited to the reach around the spine, in world space.
  virtual glm::vec3 getClampedPosition();

  static const GameplayVariablesEditor::InputHandData& m_InputData();
  // Whether a hand of the figure holds a hold now. The body's own list stops following the
  // hands after a fall, so it would go on saying "holding" for a figure that holds nothing, and
  // a pull on a hand with no hold behind it carries the whole figure through the air.
  static bool isHolding(const MainBodyPart* body);

  engine::Ref<MainBodyPart> m_MainBodyPart;
  glm::vec3 m_DesiredPosition{0.0f};
  engine::Ref<StickablePart> m_StickablePart;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  friend class StickableHandlerProbe;  // tests reach the steering steps
  void onFocusOnPlayer();
};

}  // namespace game
