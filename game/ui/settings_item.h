#pragma once
// One toggle of the settings popup: shows the stored setting as its on or off icon in the
// configured colour, and flips the setting when tapped.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/game_config.h"
#include "game/economy/storage_manager_base.h"

namespace game {

class SettingsItem : public engine::Component {
  ENGINE_COMPONENT(SettingsItem, engine::Component)

 public:
  engine::Image* Icon() const { return m_Icon.get(); }
  engine::Button* button() const { return m_Button.get(); }
  const SpritePtr& iconSpriteOn() const { return m_IconSpriteOn; }
  const SpritePtr& iconSpriteOff() const { return m_IconSpriteOff; }

  void resolveReferences() override;

 protected:
  // The creation handler.
  void awake() override;
  void onEnable() override { updateVisual(); }
  // The stored toggle this item controls; none when the storage service is gone.
  virtual StorageManagerBase::AudioDataBase* m_AudioData() const = 0;

  const PopupVariablesEditor::ColorData& m_SettingColor() const;

 private:
  void onTap();
  void updateVisual();

  engine::Ref<engine::Image> m_Icon;     // "Icon"
  engine::Ref<engine::Button> m_Button;  // on the same object
  SpritePtr m_IconSpriteOff;
  SpritePtr m_IconSpriteOn;  // taken from the icon at creation
};

}  // namespace game
