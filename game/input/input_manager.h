#pragma once
// The pointer turned into the values the game steers by, measured in inches of screen: press and
// release, the drag since the press and since the last physics step, a two-finger pinch and a
// virtual joystick model.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "game/core/game_config.h"
#include "game/core/singleton.h"
#include "game/input/input_api.h"
#include "game/input/screen_data.h"

namespace game {

class InputManager : public Singleton<InputManager> {
  ENGINE_COMPONENT(InputManager, Singleton<InputManager>)

 public:
  static engine::Event<glm::vec2> OnInputDown;
  static engine::Event<glm::vec2> OnInputUp;
  static engine::Event<glm::vec2> OnDragDelta;
  static engine::Event<glm::vec2> OnDrag;
  static engine::Event<float> OnTouchZoomDelta;
  static engine::Event<float> OnTouchZoom;

  // A vector counts as zero below this squared length (1e-5 squared in float arithmetic).
  static constexpr float kZeroSqr = 9.99999944e-11f;

  ScreenData* getScreenData() const { return m_ScreenData.get(); }
  bool IsInputDown() const { return m_IsInputDown; }
  glm::vec2 DeltaDrag() const { return m_DeltaDrag; }
  glm::vec2 Drag() const { return m_Drag; }
  float TouchZoomDelta() const { return m_TouchZoomDelta; }
  float TouchZoom() const { return m_TouchZoom; }
  glm::vec2 JoystickDirection() const { return m_JoystickDirection; }
  glm::vec2 JoystickPosition() const { return m_JoystickPosition; }
  glm::vec2 JoystickHandleLocalPosition() const { return m_JoystickHandleLocalPosition; }

  void onPointerUp(glm::vec2 position);

  bool LogScreenData = false;

 protected:
  void OnAwakeEvent() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void onPointerDown(glm::vec2 position);
  void onPointerDrag(glm::vec2 position);
  void onLevelStarted();
  void resetValues();
  void resetJoystick();
  void computeJoystick();
  void calculateMultiTouch();
  void calculateCurrTouchList();
  void resetTouchLists();
  static void cloneTouchList(std::vector<engine::Touch>& target,
                             const std::vector<engine::Touch>& source);

  glm::vec3 mousePosNormalized() const;
  glm::vec2 joystickPositionFromMousePosAndDirection() const;
  const InputVariablesEditor& inputVars() const;
  const GameConfigBase::InputVariablesEditorBase::JoystickData& joystickVars() const {
    return inputVars().Joystick;
  }
  float finalDpi() const;
  static bool isZero(glm::vec2 v) { return glm::dot(v, v) < kZeroSqr; }

  std::unique_ptr<ScreenData> m_ScreenData;
  // The pointer in screen pixels as the last press, drag or release reported it.
  glm::vec2 m_PointerPosition{0.0f};
  bool m_IsInputDown = false;
  glm::vec3 m_InputDownPosNormalized{0};
  glm::vec3 m_LastInputPosNormalized{0};
  glm::vec2 m_DeltaDrag{0};
  glm::vec2 m_Drag{0};
  std::vector<engine::Touch> m_InitTouchListNormalized;
  std::vector<engine::Touch> m_LastTouchListNormalized;
  std::vector<engine::Touch> m_CurrTouchListNormalized;
  float m_TouchZoom = 0;
  float m_TouchZoomDelta = 0;
  glm::vec2 m_JoystickDirection{0};
  glm::vec2 m_JoystickPosition{0};
  glm::vec2 m_JoystickHandleLocalPosition{0};
};

}  // namespace game
