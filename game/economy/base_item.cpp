/*
 * Fills in whichever of a shop item's references are still empty. The button comes before the
 * background, which is the Image on the button's own object.
 */
#include "game/economy/base_item.h"

#include "engine/core/game_object.h"
#include "game/core/extensions/finding_child_extension.h"

namespace game {

void BaseItem::setRefs() {
  if (!m_Button) m_Button = gameObject()->getComponentInChildren<engine::Button>(true);
  if (!m_Icon)
    m_Icon = Extensions::FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Icon");
  if (!m_TextDisplay) m_TextDisplay = gameObject()->getComponentInChildren<engine::Text>(true);
  if (!m_Background && m_Button)
    m_Background = m_Button->gameObject()->getComponent<engine::Image>();
}

}  // namespace game
