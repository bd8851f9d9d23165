/*
 * Drives an edge arrow that is clamped into the free part of the screen and turned toward its
 * target's screen point. SetTarget stores the target and activates the object; lateUpdate then
 * measures the arrow and passes it to showArrowIfPlayerOffscreen, which draws it or switches it
 * off. For a target on the screen only the image and icon go off, so the object keeps updating and
 * the arrow can return, while Hide deactivates the whole object.
 */
#include "game/presentation/pointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/input/input_api.h"
#include "game/input/main_canvas.h"
#include "game/presentation/camera_framing.h"
#include "game/presentation/camera_manager.h"

namespace game {

void Pointer::SetRefs() {
  m_Pointer = gameObject()->getComponent<engine::RectTransform>();
  m_Image = gameObject()->getComponent<engine::Image>();
  m_Icon =
      Extensions::FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(), "Icon");
}

engine::Camera* Pointer::m_MainCamera() const {
  CameraManager* cameras = CameraManager::Instance();
  return cameras ? cameras->MainCamera() : nullptr;
}

engine::Canvas* Pointer::m_Canvas() const {
  MainCanvas* main = MainCanvas::Instance();
  return main ? main->Canvas() : nullptr;
}

void Pointer::SetTarget(engine::Transform* target) {
  if (!target) {
    Hide();
    return;
  }
  m_Target = target;
  if (!gameObject()->activeSelf()) gameObject()->setActive(true);
}

void Pointer::Hide() {
  m_Target.reset();
  gameObject()->setActive(false);
}

bool Pointer::isShown() const {
  const engine::Image* image = m_Image.get();
  return gameObject()->activeInHierarchy() && image && image->enabled();
}

float Pointer::angle() const {
  const glm::vec3 up = transform().up();
  // The negated x makes counter-clockwise positive: an up of (-1, 0) gives atan2(1, 0), which is
  // 90 degrees.
  return glm::degrees(std::atan2(-up.x, up.y));
}

glm::vec2 Pointer::clampToEdges(glm::vec2 s, const engine::ScreenRect& area, float offset,
                                glm::vec2 half) {
  // std::clamp is undefined when the low limit exceeds the high one, which a small area can cause;
  // this version still returns one of the limits.
  auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  glm::vec2 a;
  a.x = clamp(s.x, area.x + half.x, area.x + area.width - half.x);
  // For an area from 0 to 1000 with no offset and a half height of 40, y stays between 40 and 920.
  a.y = clamp(s.y, area.y + 2.0f * offset + half.y, area.y + area.height - 2.0f * half.y);
  return a;
}

engine::ScreenRect Pointer::freeArea() {
  const glm::vec2 screen(static_cast<float>(engine::Display::width()),
                         static_cast<float>(engine::Display::height()));
  engine::ScreenRect area = engine::Display::safeArea();
  if (!(area.width > 0.0f && area.height > 0.0f)) area = {0.0f, 0.0f, screen.x, screen.y};
  CameraManager* cameras = CameraManager::IsInstanceNull() ? nullptr : CameraManager::Instance();
  const CameraFraming* framing =
      cameras ? cameras->gameObject()->getComponent<CameraFraming>() : nullptr;
  // Lowers the area's top to the HUD edge: a bottom of 50, a height of 900 and an edge at 800
  // leave 750. An edge above the area changes nothing, and one below its bottom leaves a height of
  // 0.
  if (framing) area.height = std::clamp(framing->hudEdge() - area.y, 0.0f, area.height);
  return area;
}

void Pointer::lateUpdate() {
  engine::Transform* target = m_Target.get();
  if (!target) {
    // A target that went away (its level was destroyed) counts as none.
    if (m_Target.id()) Hide();
    return;
  }
  engine::RectTransform* arrow = m_Pointer.get();
  // Half the arrow's size in screen pixels, the unit the clamp works in (canvas units would let
  // a scaled-up arrow hang off the screen's edge).
  engine::Canvas* canvas = m_Canvas();
  const float factor = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  // An arrow 100 canvas units wide at a factor of 2 covers 200 pixels, so its half is 100.
  const glm::vec2 half = arrow ? arrow->rect().size * 0.5f * factor : glm::vec2(0.0f);
  showArrowIfPlayerOffscreen(*target, 0.0f, glm::vec3(half, 0.0f));
}

void Pointer::showArrowIfPlayerOffscreen(engine::Transform& i_PlayerTransform, float offset,
                                         glm::vec3 size) {
  engine::Camera* camera = m_MainCamera();
  if (!camera) return;
  const float hh = size.y;
  const glm::vec3 s3 = camera->worldToScreenPoint(i_PlayerTransform.position());
  const glm::vec2 s(s3.x, s3.y);
  m_DummyOnScreenPos = s;
  const glm::vec2 screen(static_cast<float>(engine::Display::width()),
                         static_cast<float>(engine::Display::height()));
  engine::Image* image = m_Image.get();
  engine::RectTransform* icon = m_Icon.get();
  const Pointer* other = m_GiveWayTo.get();
  // The other arrow's state is what its own last update left. The test against this matters
  // because an arrow giving way to itself would see its own image on and switch itself off.
  if (isOnScreen(s, screen) || (other && other != this && other->isShown())) {
    if (image) image->setEnabled(false);
    if (icon) icon->gameObject()->setActive(false);
    return;
  }
  if (image) image->setEnabled(true);
  if (icon) icon->gameObject()->setActive(true);
  // Inside the safe area and below the HUD row rather than the whole screen: an arrow under
  // the wallet or the gear points nowhere.
  const glm::vec2 a = clampToEdges(s, freeArea(), offset, glm::vec2(size.x, hh));
  // Reached only when the arrow is drawn, so arrowPos keeps the last drawn place while it is
  // hidden; the target's screen point above is refreshed either way.
  m_DummyArrowPos = a;
  engine::Canvas* canvas = m_Canvas();
  const float factor = canvas ? canvas->scaleFactor() : 1.0f;
  if (engine::RectTransform* arrow = m_Pointer.get(); arrow && factor > 0.0f)
    arrow->setAnchoredPosition(a / factor);
  // Taken from the clamped place to the unclamped target: a target at (1200, 500) with the arrow
  // at (1000, 500) gives (200, 0), a turn of -90 degrees, so the arrow points right.
  const glm::vec2 d = s - a;
  const float len = glm::length(d);
  // transform.up = the direction; a zero direction leaves the arrow unturned.
  const float angle = len < 1e-5f ? 0.0f : std::atan2(-d.x / len, d.y / len);
  transform().setRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
  // The icon sits under the arrow and turns with it, so its upright rotation has to be set after
  // the arrow's.
  if (icon) icon->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
