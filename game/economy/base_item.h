#pragma once
// Base of every shop item button: its icon, its price label and its background, whose sprite
// shows whether the customer can afford it.
#include "engine/core/component.h"
#include "game/core/ui.h"

namespace game {

class ICustomer;

class BaseItem : public engine::Component {
  ENGINE_COMPONENT(BaseItem, engine::Component)

 public:
  virtual void SetCustomer(ICustomer* customer) = 0;
  virtual void UpdatePriceColor() = 0;

  engine::Button* button() const { return m_Button.get(); }
  engine::Image* Icon() const { return m_Icon.get(); }
  engine::Text* textDisplay() const { return m_TextDisplay.get(); }
  engine::Image* background() const { return m_Background.get(); }

  void resolveReferences() override { setRefs(); }

 protected:
  BaseItem() = default;
  virtual void setRefs();

  engine::Ref<engine::Button> m_Button;
  engine::Ref<engine::Image> m_Icon;
  engine::Ref<engine::Text> m_TextDisplay;
  engine::Ref<engine::Image> m_Background;
};

}  // namespace game
