#pragma once
// The settings popup: its panel squashes in and out in two steps instead of fading. The toggle
// buttons (the "ButtonBlock") are live only while the popup is fully open. It squashes away when
// the level ends: the win or failure popup opens over the settings button, which could then no
// longer close it, and the panel would cover that popup's title.
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "game/ui/popup_base.h"

namespace game {

class Popup_Settings : public PopupBase {
  ENGINE_COMPONENT(Popup_Settings, PopupBase)

 public:
  static engine::Event<> onOpen;
  static engine::Event<> onClose;

  // The squash's in-between scale on y and the two step lengths (seconds).
  static constexpr float kSquashY = 0.23f;
  static constexpr float kFirstStep = 0.1f;
  static constexpr float kSecondStep = 0.25f;

  void Open() override;
  // Always animates, open or not (closeInstantly is not used).
  void Close(bool closeInstantly) override;

  engine::RectTransform* panel() const { return m_Popup.get(); }
  engine::GameObject* buttonBlock() const { return m_ButtonBlock.get(); }

 protected:
  void setRefs() override;
  void onEnable() override;
  void onDisable() override;
  void onEndOpeningAnimation() override;
  void onEndClosingAnimation() override;

 private:
  // Stops whichever chain runs on the panel, so the chain started now is the one that ends.
  void killPanelTweens();
  // The level's end (completed or failed): the open popup closes.
  void onLevelEnded();
  // The chain dies with the popup, not with its deactivation: a reset closes a hidden popup too.
  engine::Sequence chain(engine::Tween first, engine::Tween second, void (Popup_Settings::*done)());

  engine::Ref<engine::RectTransform> m_Popup;     // "Popup"
  engine::Ref<engine::GameObject> m_ButtonBlock;  // "ButtonBlock"
  engine::Sequence m_Tween;
  engine::Subscriptions m_Subscriptions;  // the level's end, while open
};

}  // namespace game
