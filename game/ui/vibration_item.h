#pragma once
// The settings popup's vibration toggle.
#include "game/ui/settings_item.h"

namespace game {

class VibrationItem : public SettingsItem {
  ENGINE_COMPONENT(VibrationItem, SettingsItem)

 protected:
  StorageManagerBase::AudioDataBase* m_AudioData() const override;
};

}  // namespace game
