/*
 * Follows the input manager's joystick: press and release switch the ring on and off, and update
 * scales and places it each frame. The size comes in two parts: setSizes gives the ring a side in
 * the scaler's reference units, and ringScale shrinks that to inches. Both blend width and height
 * by the same clamped weighting, so a change to one blend needs the same change in the other.
 */
#include "game/input/joystick_ui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/input/input_manager.h"
#include "game/input/main_canvas.h"

namespace game {

void JoystickUI::SetRefs() {
  using Extensions::FindingChildExtension;
  m_JoystickOutline = FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Outline");
  m_JoystickHandle = FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Handle");
}

const InputVariablesEditor& JoystickUI::m_InputVars() const { return GameConfig::current().Input; }

MainCanvas* JoystickUI::m_MainCanvas() const { return MainCanvas::Instance(); }
// Null without a main canvas; update then takes a scale factor of 1.
engine::Canvas* JoystickUI::m_Canvas() const {
  MainCanvas* m = m_MainCanvas();
  return m ? m->Canvas() : nullptr;
}
engine::CanvasScaler* JoystickUI::m_CanvasScaler() const {
  MainCanvas* m = m_MainCanvas();
  return m ? m->Scaler() : nullptr;
}

bool JoystickUI::isShown() const {
  return m_InputVars().IsUseJoystick && m_InputVars().Joystick.IsShowVisuals;
}

void JoystickUI::onEnable() {
  m_Subscriptions.add(InputManager::OnInputDown, this, &JoystickUI::onInputDown);
  m_Subscriptions.add(InputManager::OnInputUp, this, &JoystickUI::onInputUp);
  if (!isShown()) gameObject()->setActive(false);
  // Remembered so that update sizes the images again only when the weighting changes.
  if (engine::CanvasScaler* scaler = m_CanvasScaler())
    m_CurrentMatchWidthOrHeight = scaler->matchWidthOrHeight();
  setSizes();
}

void JoystickUI::onDisable() { m_Subscriptions.clear(); }

void JoystickUI::setSizes() {
  engine::CanvasScaler* scaler = m_CanvasScaler();
  if (!scaler) return;
  const glm::vec2 ref = scaler->referenceResolution();
  // A 1080 x 1920 reference with weighting 0.5 gives a side of 1500; 0 gives the width and 1 the
  // height.
  const float side = ref.x + (ref.y - ref.x) * std::clamp(scaler->matchWidthOrHeight(), 0.0f, 1.0f);
  const glm::vec2 ring(side, side);
  if (engine::Image* outline = m_JoystickOutline.get())
    if (engine::RectTransform* r = outline->gameObject()->getComponent<engine::RectTransform>())
      r->setSize(ring);
  if (engine::Image* handle = m_JoystickHandle.get())
    if (engine::RectTransform* r = handle->gameObject()->getComponent<engine::RectTransform>())
      r->setSize(ring * m_InputVars().Joystick.HandleRadiusMultiplier);
}

// Switches the outline rather than this object, whose onDisable would drop the subscriptions that
// bring the ring back.
void JoystickUI::showRing(bool show) {
  if (!isShown()) return;
  if (engine::Image* outline = m_JoystickOutline.get()) outline->gameObject()->setActive(show);
}

void JoystickUI::onInputDown(glm::vec2) { showRing(true); }
void JoystickUI::onInputUp(glm::vec2) { showRing(false); }

std::optional<float> JoystickUI::ringScale(glm::vec2 inches, float weighting, float radius) {
  const float s = inches.x + (inches.y - inches.x) * std::clamp(weighting, 0.0f, 1.0f);
  // Written as a negation so that a NaN size is turned away as well as zero.
  if (!(s > 0.0f)) return std::nullopt;
  // A screen 3 inches wide with weighting 0 and radius 0.5 gives 1/3, shrinking a ring as wide as
  // the screen to 1 inch.
  return 1.0f / s * radius * 2.0f;
}

void JoystickUI::update() {
  engine::CanvasScaler* scaler = m_CanvasScaler();
  const float weighting = scaler ? scaler->matchWidthOrHeight() : m_CurrentMatchWidthOrHeight;
  if (weighting != m_CurrentMatchWidthOrHeight) {
    m_CurrentMatchWidthOrHeight = weighting;
    setSizes();
  }
  if (!isShown()) return;
  InputManager* input = InputManager::Instance();
  engine::Image* outline = m_JoystickOutline.get();
  engine::RectTransform* ring =
      outline ? outline->gameObject()->getComponent<engine::RectTransform>() : nullptr;
  if (!input || !ring) return;
  const float w = std::clamp(weighting, 0.0f, 1.0f);
  if (ScreenData* screen = input->getScreenData())
    if (auto scale = ringScale(screen->ScreenSizeInch(), w, m_InputVars().Joystick.Radius))
      ring->transform().setLocalScale(glm::vec3(*scale));
  engine::Canvas* canvas = m_Canvas();
  const float factor = canvas ? canvas->scaleFactor() : 1.0f;
  // The joystick position is in pixels and the anchored position in canvas units: 540 pixels at a
  // factor of 1.5 become 360. A factor of 0 leaves the ring where it is.
  if (factor > 0.0f) ring->setAnchoredPosition(input->JoystickPosition() / factor);
  // The deflection is at most 1 long, so the knob's offset ends at half the ring's height: 0.5 on
  // a ring 1500 high gives 375.
  if (engine::Image* handle = m_JoystickHandle.get())
    if (engine::RectTransform* knob = handle->gameObject()->getComponent<engine::RectTransform>())
      knob->setAnchoredPosition(input->JoystickHandleLocalPosition() *
                                (ring->rect().height() * 0.5f));
}

}  // namespace game
