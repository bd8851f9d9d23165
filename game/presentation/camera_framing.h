#pragma once
// Keeps the follow camera's framing clear of the HUD.
// - It frames the safe area lowered by the HUD's row: the room above the figure (where it climbs
//   to) ends at the HUD's lower edge rather than at the screen's top, under the notch, the score,
//   the wallet and the gear.
// - Until a level starts it moves the view (FramingPlanner), as little as it can and only so far
//   that the figure stays well on the screen, so that the player's basket and the ball are each
//   either clear below the HUD row or off the screen (the off-screen pointer shows the way): a
//   short level's basket in a top corner is not under the wallet or the gear. It also brings as
//   much of an opponent onto the screen as fits, so a newcomer sees whom they play against.
//   The rise is kept for the level; the move across is kept until the player's first hand move
//   ends, then the view eases back over the figure.
// Only the camera's position changes, not the view's scale, so a finger still moves a hand just
// as far.
#include <glm/glm.hpp>

#include "game/presentation/framing_planner.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/platform/display.h"

namespace game {

class Level;

class CameraFraming : public engine::Component {
  ENGINE_COMPONENT(CameraFraming, engine::Component)

 public:
  // The screen area the camera frames now, in pixels from the bottom-left (it reaches below the
  // screen by the HUD's band).
  engine::ScreenRect framedArea() const;
  // World units the view is raised by (lowered, when negative) for the current level.
  float rise() const { return m_Shift.y; }
  // World units the view is moved right by (left, when negative) at the level's start.
  float across() const { return m_Shift.x; }
  // The HUD row's lower edge, in pixels from the screen's bottom: what lies above it is under
  // the HUD (or the notch).
  float hudEdge() const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  engine::Subscriptions m_Subscriptions;
  void onLevelAdded(Level* level);
  void onLevelStarted();
  // The move that frames the level's start at the present framing.
  glm::vec2 neededShift() const;
  // The HUD row's lower edge, in pixels from the screen's top.
  float bandPixels() const;
  // The HUD row's height in pixels, below the safe area's top.
  float hudBandPixels() const;

  float m_TopBand = 84.0f;       // canvas units below the safe area's top that the HUD row takes
  float m_Margin = 0.25f;        // world units kept between a goal and the HUD row
  float m_HiddenMargin = 0.05f;  // ... and between a goal off the screen and the screen's edge
  // The figure stays between these shares of the safe height, from its bottom.
  float m_LowestPlayer = 0.14f;
  float m_HighestPlayer = 0.65f;
  float m_SideMargin = 0.1f;     // world units kept between a figure and the screen's sides
  glm::vec3 m_BaseOffset{0.0f};  // the follow camera's own offset
  bool m_HasBase = false;
  glm::vec2 m_Shift{0.0f};
  bool m_Settled = false;                 // the level has started: the rise stays
  bool m_Dragged = false;                 // a hand of the player has been moved since the start
  mutable FramingPlanner::Input m_Input;  // the planner's input and work, reused frame to frame
  mutable FramingPlanner::Work m_Work;
};

}  // namespace game
