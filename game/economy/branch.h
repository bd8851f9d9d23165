#pragma once
// One tab of the shop: a title button, a highlight while open, and the row of items it shows.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/core/ui.h"
#include "game/economy/purchasable_type.h"

namespace game {

class BaseItem;
class ICustomer;

class Branch : public engine::Component {
  ENGINE_COMPONENT(Branch, engine::Component)

 public:
  game::PurchasableType PurchasableType() const { return m_PurchasableType; }
  // The tab asks to be opened (a tap on its title while it is closed).
  engine::Event<Branch*> onOpen;

  void Add(BaseItem* item);
  void ResetItems();
  void SetCustomer(ICustomer* customer);
  void Open();
  void Close();

  // Open while its first item is shown; a tab without items counts as closed.
  bool IsOpen() const;
  const std::vector<engine::Ref<BaseItem>>& items() const { return m_Items; }
  engine::Button* button() const { return m_Button.get(); }
  engine::GameObject* focus() const { return m_Focus.get(); }
  engine::Text* textDisplay() const { return m_TextDisplay.get(); }

  void resolveReferences() override;

 protected:
  void awake() override;

 private:
  void onTap();
  void setOpen(bool open);

  game::PurchasableType m_PurchasableType = game::PurchasableType::Default;
  std::vector<engine::Ref<BaseItem>> m_Items;
  engine::Ref<engine::Button> m_Button;
  engine::Ref<engine::GameObject> m_Focus;
  engine::Ref<engine::Text> m_TextDisplay;
};

}  // namespace game
