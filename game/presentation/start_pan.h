#pragma once
// Before "Tap to start", a look across the level at the baskets the start framing leaves off the
// screen: the opponent's, then the player's own, then back to the figure. Testers could not
// tell at a competition level's start where either basket was.
// The look moves the rendering camera alone (FollowCamera's view offset), outside the framing
// and its easing, and is over before the player's input goes live (the end of the start jump,
// which also ends it at once): the camera the first hand move sees is the one it would have
// seen without the look. A press cuts it short (the start popup waits for the figures anyway).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace game {

class Level;

class StartPan : public engine::Component {
  ENGINE_COMPONENT(StartPan, engine::Component)

 public:
  // Seconds of one leg of the look and of the rest at each basket.
  static constexpr float kLegSeconds = 0.38f;
  static constexpr float kRestSeconds = 0.12f;

  // The view's shift now (world units); zero outside a look.
  glm::vec2 Offset() const { return m_Offset; }
  // Whether a look is under way.
  bool isPanning() const { return m_Pan.isActive(); }
  // How many baskets the last look went to.
  int stops() const { return m_Stops; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions m_Subscriptions;
  void onLevelAdded(Level* level);
  void onPress(glm::vec2 position);
  void stop();
  engine::Routine planLater();
  void plan();
  // The smallest shift of the view that brings a world point well inside the framed area.
  bool shiftToShow(const glm::vec3& world, glm::vec2& shift) const;
  void apply(glm::vec2 offset);

  engine::Ref<Level> m_Level;
  engine::Tween m_Pan;
  glm::vec2 m_Offset{0.0f};
  int m_Stops = 0;
};

}  // namespace game
