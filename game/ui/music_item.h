#pragma once
// The settings popup's music toggle.
#include "game/ui/settings_item.h"

namespace game {

class MusicItem : public SettingsItem {
  ENGINE_COMPONENT(MusicItem, SettingsItem)

 protected:
  StorageManagerBase::AudioDataBase* m_AudioData() const override;
};

}  // namespace game
