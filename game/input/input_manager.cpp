/*
 * Turns pointer events and raw touches into drag, pinch and joystick values. The pointer callbacks
 * store the position and restart the drag, joystick and pinch baselines; while the press lasts,
 * fixedUpdate derives the drags and the joystick from that stored position. The pinch runs apart
 * from this in update, on the engine's own touch list. Drags and pinch distances are in inches,
 * while m_JoystickPosition stays in pixels, so the joystick code converts between the two.
 */
#include "game/input/input_manager.h"

#include "game/core/game_manager.h"
#include "game/input/input_handler.h"

namespace game {

engine::Event<glm::vec2> InputManager::OnInputDown;
engine::Event<glm::vec2> InputManager::OnInputUp;
engine::Event<glm::vec2> InputManager::OnDragDelta;
engine::Event<glm::vec2> InputManager::OnDrag;
engine::Event<float> InputManager::OnTouchZoomDelta;
engine::Event<float> InputManager::OnTouchZoom;

namespace {
// Normalising a vector of length not above 1e-5 gives zero.
glm::vec2 normalized(glm::vec2 v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec2(0.0f);
}
}  // namespace

const InputVariablesEditor& InputManager::inputVars() const { return GameConfig::current().Input; }

// Until OnAwakeEvent has built the screen data, the fallback keeps the divisions by this value
// valid.
float InputManager::finalDpi() const {
  return m_ScreenData ? m_ScreenData->FinalDPI : ScreenData::kFallbackDpi;
}

glm::vec3 InputManager::mousePosNormalized() const {
  return glm::vec3(m_PointerPosition, 0.0f) / finalDpi();
}

// Puts the centre one radius behind the pointer: with Radius 0.5, 320 dpi and direction (1, 0), a
// pointer at x = 500 gives 500 - 160 = 340.
glm::vec2 InputManager::joystickPositionFromMousePosAndDirection() const {
  return m_PointerPosition - m_JoystickDirection * joystickVars().Radius * finalDpi();
}

void InputManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  m_ScreenData = std::make_unique<ScreenData>();
  m_ScreenData->CalculateData(LogScreenData);
  resetTouchLists();
}

void InputManager::onEnable() {
  Singleton::onEnable();
  m_Subscriptions.add(GameManager::onLevelStarted, this, &InputManager::onLevelStarted);
  m_Subscriptions.add(InputHandler::onPointerDown, this, &InputManager::onPointerDown);
  m_Subscriptions.add(InputHandler::onPointerDrag, this, &InputManager::onPointerDrag);
  m_Subscriptions.add(InputHandler::onPointerUp, this, &InputManager::onPointerUp);
}

void InputManager::onDisable() {
  Singleton::onDisable();
  m_Subscriptions.clear();
}

void InputManager::update() {
  if (inputVars().CalculateMultiTouch) calculateMultiTouch();
}

void InputManager::resetValues() {
  m_DeltaDrag = glm::vec2(0.0f);
  m_Drag = glm::vec2(0.0f);
  m_InitTouchListNormalized.clear();
  m_LastTouchListNormalized.clear();
}

void InputManager::onPointerDown(glm::vec2 position) {
  // Stored first, because resetJoystick and mousePosNormalized both read it.
  m_PointerPosition = position;
  resetValues();
  resetJoystick();
  m_IsInputDown = true;
  const glm::vec3 p = mousePosNormalized();
  m_InputDownPosNormalized = p;
  m_LastInputPosNormalized = p;
  // Raised last, so a listener that queries the manager already sees the new press.
  OnInputDown.raise(position);
}

// The next fixedUpdate does the work, so several moves between two physics steps merge into one
// delta.
void InputManager::onPointerDrag(glm::vec2 position) { m_PointerPosition = position; }

void InputManager::onPointerUp(glm::vec2 position) {
  m_PointerPosition = position;
  resetValues();
  resetJoystick();
  m_IsInputDown = false;
  OnInputUp.raise(position);
}

void InputManager::fixedUpdate() {
  if (!m_IsInputDown) return;
  const InputVariablesEditor& vars = inputVars();
  const glm::vec3 mouse = mousePosNormalized();
  // With DragSensitivity 2, a press at 1.0 inch, the last step at 1.5 and the pointer now at 1.75
  // give a drag of 1.5 and a delta of 0.5.
  m_Drag = (glm::vec2(mouse) - glm::vec2(m_InputDownPosNormalized)) * vars.DragSensitivity;
  m_DeltaDrag = (glm::vec2(mouse) - glm::vec2(m_LastInputPosNormalized)) * vars.DragSensitivity;
  if (!isZero(m_Drag)) OnDrag.raise(m_Drag);
  if (!isZero(m_DeltaDrag)) OnDragDelta.raise(m_DeltaDrag);
  // Must follow the delta above, which would otherwise come out as zero.
  m_LastInputPosNormalized = mouse;
  if (vars.IsUseJoystick) computeJoystick();
}

void InputManager::calculateCurrTouchList() {
  m_CurrTouchListNormalized.clear();
  const float dpi = finalDpi();
  for (const engine::Touch& t : engine::Input::touches()) {
    // A lifted finger is not counted, so lifting one of two ends the pinch at once.
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled) continue;
    engine::Touch copy = t;
    copy.position = t.position / dpi;
    m_CurrTouchListNormalized.push_back(copy);
  }
}

// Makes the current touches the new baseline, so a pinch starts from a zoom of 0.
void InputManager::resetTouchLists() {
  m_TouchZoom = 0;
  m_TouchZoomDelta = 0;
  cloneTouchList(m_InitTouchListNormalized, m_CurrTouchListNormalized);
  cloneTouchList(m_LastTouchListNormalized, m_CurrTouchListNormalized);
}

void InputManager::cloneTouchList(std::vector<engine::Touch>& target,
                                  const std::vector<engine::Touch>& source) {
  // Clearing the target would empty the source too if both were the same list.
  if (&target == &source) return;
  target.clear();
  target.insert(target.end(), source.begin(), source.end());
}

void InputManager::calculateMultiTouch() {
  calculateCurrTouchList();
  auto& curr = m_CurrTouchListNormalized;
  auto& init = m_InitTouchListNormalized;
  auto& last = m_LastTouchListNormalized;
  // From here on the three lists have equal length, which the indexing of init and last below
  // relies on. A press or release empties those two, so fingers still down get a new baseline
  // here.
  if (curr.size() != init.size()) resetTouchLists();
  if (curr.size() < 2) return;
  if (init[0].fingerId == curr[0].fingerId && init[1].fingerId == curr[1].fingerId) {
    const float now = glm::distance(curr[0].position, curr[1].position);
    // Fingers first 2 inches apart, 2.5 last time and 3 now give a zoom of 1 and a delta of 0.5.
    m_TouchZoom = now - glm::distance(init[0].position, init[1].position);
    m_TouchZoomDelta = now - glm::distance(last[0].position, last[1].position);
    cloneTouchList(last, curr);
    if (m_TouchZoomDelta == 0.0f) return;
    OnTouchZoom.raise(m_TouchZoom);
    OnTouchZoomDelta.raise(m_TouchZoomDelta);
  } else {
    // The count is the same but the fingers differ; starting over keeps the swap from showing as a
    // zoom jump.
    resetTouchLists();
  }
}

// A release can leave a direction behind, so it is zeroed here to keep the old heading out of the
// new level.
void InputManager::onLevelStarted() {
  m_JoystickDirection = glm::vec2(0.0f);
  m_JoystickPosition = glm::vec2(0.0f);
  m_JoystickHandleLocalPosition = glm::vec2(0.0f);
  resetValues();
}

void InputManager::resetJoystick() {
  const InputVariablesEditor& vars = inputVars();
  if (!vars.IsUseJoystick) return;
  const glm::vec2 p = m_PointerPosition;
  const float dpi = finalDpi();
  const float radius = vars.Joystick.Radius;
  if (vars.Joystick.IsResetDirection) {
    if (isZero(m_JoystickDirection)) {
      m_JoystickDirection = glm::vec2(0.0f);
      m_JoystickPosition = p;
      m_JoystickHandleLocalPosition = p;
    } else {
      // The centre lands on the press point, a twentieth of a pixel against the old direction, so
      // the next computation keeps that direction with a tiny length.
      m_JoystickDirection = normalized(m_JoystickDirection) * 0.05f;
      // At 320 dpi and Radius 0.5 the leftover length is about 0.05 / 160 = 0.0003, still above
      // the zero threshold of 1e-5, so the heading also survives the next reset.
      m_JoystickPosition = p - m_JoystickDirection;
      m_JoystickHandleLocalPosition = m_JoystickPosition;
    }
  } else {
    // Shifts the centre so that the pointer already sits at the old deflection, which
    // computeJoystick then finds again.
    m_JoystickPosition = p - m_JoystickDirection * radius * dpi;
    m_JoystickHandleLocalPosition = m_JoystickDirection;
  }
  // Replaces the handle value assigned above with the deflection measured from the new centre.
  computeJoystick();
}

void InputManager::computeJoystick() {
  const InputVariablesEditor& vars = inputVars();
  const float dpi = finalDpi();
  const float radius = vars.Joystick.Radius;
  // Deflection in radii: 80 pixels from the centre at 320 dpi is 0.25 inch, or 0.5 with Radius
  // 0.5. Radius must not be zero.
  glm::vec2 direction = (glm::vec2(mousePosNormalized()) - m_JoystickPosition / dpi) / radius;
  const float len = glm::length(direction);
  if (len > 1.0f) {
    direction = normalized(direction);
    // Stored before the centre moves, since the helper reads this field. With a radius of 160
    // pixels and the pointer 240 away, a centre that is not static follows by 80.
    m_JoystickDirection = direction;
    if (!vars.Joystick.IsStatic) m_JoystickPosition = joystickPositionFromMousePosAndDirection();
  }
  m_JoystickDirection = direction;
  m_JoystickHandleLocalPosition = direction;
}

}  // namespace game
