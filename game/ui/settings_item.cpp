/*
 * Keeps a toggle's icon in step with a stored audio setting. A tap flips the stored value and then
 * redraws from it, so the icon follows the data rather than a flag of its own.
 */
#include "game/ui/settings_item.h"

#include "engine/core/game_object.h"
#include "game/core/extensions/button_extension.h"
#include "game/core/extensions/finding_child_extension.h"

namespace game {

void SettingsItem::resolveReferences() {
  m_Icon = Extensions::FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Icon");
  m_Button = gameObject()->getComponent<engine::Button>();
}

const PopupVariablesEditor::ColorData& SettingsItem::m_SettingColor() const {
  return GameConfig::current().Popup.SettingsIconColor;
}

void SettingsItem::awake() {
  // The on sprite is whatever the icon shows now, so this must run before updateVisual can put the
  // off sprite there.
  if (engine::Image* icon = m_Icon.get()) m_IconSpriteOn = icon->sprite();
  Extensions::ButtonExtension::Set(m_Button.get(), this, &SettingsItem::onTap);
}

void SettingsItem::onTap() {
  if (StorageManagerBase::AudioDataBase* data = m_AudioData()) data->setIsOn(!data->IsOn());
  updateVisual();
}

void SettingsItem::updateVisual() {
  engine::Image* icon = m_Icon.get();
  StorageManagerBase::AudioDataBase* data = m_AudioData();
  // Without stored data there is no state to show, so the icon keeps its last look.
  if (!icon || !data) return;
  const bool on = data->IsOn();
  icon->setSprite(on ? m_IconSpriteOn : m_IconSpriteOff);
  icon->setColor(on ? m_SettingColor().Active : m_SettingColor().Passive);
}

}  // namespace game
