#pragma once
// The settings popup's sound toggle.
#include "game/ui/settings_item.h"

namespace game {

class SoundItem : public SettingsItem {
  ENGINE_COMPONENT(SoundItem, SettingsItem)

 protected:
  StorageManagerBase::AudioDataBase* m_AudioData() const override;
};

}  // namespace game
