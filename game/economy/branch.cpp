/*
 * Groups shop items under a heading that can be tapped, and shows or hides them together. A tap on
 * a closed branch only raises onOpen with the branch; the items change when Open or Close is
 * called.
 */
#include "game/economy/branch.h"

#include "engine/core/game_object.h"
#include "game/core/extensions/button_extension.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_config.h"
#include "game/economy/base_item.h"

namespace game {

void Branch::resolveReferences() {
  if (!m_Button) m_Button = gameObject()->getComponent<engine::Button>();
  if (!m_Focus)
    m_Focus =
        Extensions::FindingChildExtension::FindDeepChild<engine::GameObject>(&transform(), "Focus");
  if (!m_TextDisplay) m_TextDisplay = gameObject()->getComponentInChildren<engine::Text>(true);
}

void Branch::awake() { Extensions::ButtonExtension::Set(m_Button.get(), this, &Branch::onTap); }

void Branch::Add(BaseItem* item) { m_Items.emplace_back(item); }

void Branch::ResetItems() { m_Items.clear(); }

void Branch::SetCustomer(ICustomer* customer) {
  for (const auto& ref : m_Items)
    if (BaseItem* item = ref.get()) item->SetCustomer(customer);
}

// The first item that still exists answers for the whole branch, since setOpen switches them
// together. A branch without items reads as closed, as does one under an inactive parent.
bool Branch::IsOpen() const {
  for (const auto& ref : m_Items)
    if (BaseItem* item = ref.get()) return item->gameObject()->activeInHierarchy();
  return false;
}

void Branch::onTap() {
  if (IsOpen()) return;
  onOpen.raise(this);
}

void Branch::Open() { setOpen(true); }
void Branch::Close() { setOpen(false); }

void Branch::setOpen(bool open) {
  for (const auto& ref : m_Items) {
    BaseItem* item = ref.get();
    if (!item) continue;
    item->gameObject()->setActive(open);
    // Prices are recoloured only on opening, so a hidden item may show an outdated colour until
    // then.
    if (open) item->UpdatePriceColor();
  }
  if (engine::GameObject* focus = m_Focus.get()) focus->setActive(open);
  if (engine::Text* title = m_TextDisplay.get()) {
    const auto& colors = GameConfig::current().Popup.Shop.BranchTextColor;
    title->setColor(open ? colors.Active : colors.Passive);
  }
}

}  // namespace game
