/*
 * Gives the failure popups a common parent whose enable hook just forwards to PopupBase.
 */
#pragma once
#include "game/ui/popup_base.h"

namespace game {

class Popup_LevelFailedBase : public PopupBase {
  ENGINE_COMPONENT(Popup_LevelFailedBase, PopupBase)

 protected:
  void onEnable() override { PopupBase::onEnable(); }
};

}  // namespace game
