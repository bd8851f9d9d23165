#include "game/economy/base_item.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "game/core/extensions/finding_child_extension.h"

namespace game {

ENGINE_REGISTER(BaseItem, "BaseItem") {
  t.field("m_Button", &BaseItem::m_Button)
      .field("m_Icon", &BaseItem::m_Icon)
      .field("m_TextDisplay", &BaseItem::m_TextDisplay)
      .field("m_Background", &BaseItem::m_Background);
}

void BaseItem::setRefs() {
  if (!m_Button) m_Button = gameObject()->getComponentInChildren<engine::Button>(true);
  if (!m_Icon)
    m_Icon = Extensions::FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Icon");
  if (!m_TextDisplay) m_TextDisplay = gameObject()->getComponentInChildren<engine::Text>(true);
  if (!m_Background && m_Button)
    m_Background = m_Button->gameObject()->getComponent<engine::Image>();
}

}  // namespace game
