#pragma once
// The HUD's settings button: opens the settings popup, and closes it on the next tap. It takes
// no tap while the popup animates.
#include <functional>

#include "engine/core/event.h"
#include "engine/ui/button.h"

namespace game {

class ButtonSettings : public engine::Component {
  ENGINE_COMPONENT(ButtonSettings, engine::Component)

 public:
  engine::Button* button() const { return m_Button.get(); }
  void resolveReferences() override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void onSettingTap();
  void onOpen();
  void onClose();
  static void openPopup();
  static void closePopup();

  engine::Ref<engine::Button> m_Button;
  std::function<void()> onTapAction;
};

}  // namespace game
