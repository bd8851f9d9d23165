#pragma once
// An arrow at the screen's edge that points toward a world object while that object is off
// screen, with an upright icon inside. Positions are screen pixels divided by the canvas scale
// factor, so the arrow is anchored at the canvas's bottom-left corner.
#include <glm/glm.hpp>

#include "engine/platform/display.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class Pointer : public engine::Component {
  ENGINE_COMPONENT(Pointer, engine::Component)

 public:
  // A target of none hides the arrow.
  void SetTarget(engine::Transform* target);
  void Hide();

  engine::Transform* target() const { return m_Target.get(); }
  // Another arrow aimed at the same place: while that one is drawn this one is not, so two
  // arrows never sit on top of each other at the screen's edge. None gives way to nothing.
  void giveWayTo(Pointer* other) { m_GiveWayTo = other; }
  // Whether the arrow is drawn this frame (object active and image on).
  bool isShown() const;
  glm::vec2 onScreenPos() const { return m_DummyOnScreenPos; }
  glm::vec2 arrowPos() const { return m_DummyArrowPos; }
  // The arrow's turn in degrees, counter-clockwise from pointing up.
  float angle() const;

  // A point on the screen's edge counts as on screen.
  static bool isOnScreen(glm::vec2 s, glm::vec2 screen) {
    return s.x >= 0.0f && s.x <= screen.x && s.y >= 0.0f && s.y <= screen.y;
  }
  // The arrow's screen position for a target at screen point s, kept inside `area` (the screen's
  // free part, see FreeArea): x at least half the arrow's width from its sides, y between the
  // bottom margin (bottom + 2 x offset + hh) and the top margin (top - 2 x hh). Where the area is
  // too small for both margins of an axis, a point below (left of) the low margin goes to it, any
  // other to the high margin.
  static glm::vec2 clampToEdges(glm::vec2 s, const engine::ScreenRect& area, float offset,
                                glm::vec2 half);
  // The part of the screen an arrow may sit in: the safe area below the HUD row, so that it is
  // never hidden under a notch, the wallet, the score or the settings button.
  static engine::ScreenRect freeArea();

  void resolveReferences() override { SetRefs(); }
  virtual void SetRefs();

 protected:
  void lateUpdate() override;

 private:
  void showArrowIfPlayerOffscreen(engine::Transform& i_PlayerTransform, float offset,
                                  glm::vec3 size);
  engine::Camera* m_MainCamera() const;
  engine::Canvas* m_Canvas() const;

  engine::Ref<engine::RectTransform> m_Pointer;
  engine::Ref<engine::Image> m_Image;
  engine::Ref<engine::RectTransform> m_Icon;  // "Icon"
  engine::Ref<engine::Transform> m_Target;
  engine::Ref<Pointer> m_GiveWayTo;
  glm::vec2 m_DummyOnScreenPos{0.0f};
  glm::vec2 m_DummyArrowPos{0.0f};
};

}  // namespace game
