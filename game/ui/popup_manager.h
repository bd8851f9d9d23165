#pragma once
#include "game/ui/popup_manager_base.h"

class PopupManager : public PopupManagerBase {
  ENGINE_COMPONENT(PopupManager, Singleton<PopupManager>)

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void openStartPopup(int levelNumber);
};
