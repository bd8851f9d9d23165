#pragma once
// Draws the input manager's virtual joystick: a ring under the press with a knob at the
// deflection, about 2 x Radius inches across on any screen. Shown only while pressed, and only
// when the configuration both uses the joystick and shows it.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "game/core/game_config.h"

namespace game {

class MainCanvas;

class JoystickUI : public engine::Component {
  ENGINE_COMPONENT(JoystickUI, engine::Component)

 public:
  void resolveReferences() override { SetRefs(); }
  void SetRefs();

  engine::Image* outline() const { return m_JoystickOutline.get(); }
  // The ring's uniform scale for a screen of `inches`, so that it spans 2 x radius inches; none
  // while the screen's size in inches is 0 (the ring keeps its scale).
  static std::optional<float> ringScale(glm::vec2 inches, float weighting, float radius);
  engine::Image* handle() const { return m_JoystickHandle.get(); }

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void onInputDown(glm::vec2 position);
  void onInputUp(glm::vec2 position);
  void setSizes();
  void showRing(bool show);
  bool isShown() const;

  const InputVariablesEditor& m_InputVars() const;
  MainCanvas* m_MainCanvas() const;
  engine::Canvas* m_Canvas() const;
  engine::CanvasScaler* m_CanvasScaler() const;

  engine::Ref<engine::Image> m_JoystickOutline;  // "Outline"
  engine::Ref<engine::Image> m_JoystickHandle;   // "Handle"
  float m_CurrentMatchWidthOrHeight = 0.0f;
};

}  // namespace game
