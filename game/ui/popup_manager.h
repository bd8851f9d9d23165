#pragma once
#include "engine/core/event.h"
#include "game/ui/popup_manager_base.h"

namespace game {

class PopupManager : public PopupManagerBase {
  ENGINE_COMPONENT(PopupManager, Singleton<PopupManager>)

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void openStartPopup(int levelNumber);
};

}  // namespace game
