/*
 * Each step() handles the first kButtons entry whose popup is open, timing its taps from when that
 * popup was first seen.
 */
#include "game/automation/popup_tapper.h"

#include <utility>

#include "engine/ui/ui_find.h"
#include "game/automation/bot_finger.h"
#include "game/automation/scene_reader.h"

namespace {
// The end popups and the button that moves the game on, most urgent first.
const std::pair<const char*, const char*> kButtons[] = {
    {"Popup_LevelFailedWithContinue", "Button_NoThanks"},
    {"Popup_LevelFailed", "Button_TapToRestart"},
    {"Popup_LevelWin", "Button_Next"},
};
}  // namespace

bool PopupTapper::step(const BotScene& scene, BotFinger& finger) {
  finger.endTap();
  for (const auto& [popup, button] : kButtons) {
    if (!scene.popupOpen(popup)) continue;
    if (popup_ != popup) {
      popup_ = popup;
      seenAt_ = scene.time;
      tappedAt_ = -1;
    }
    // A popup first seen at 10.0 is tapped from 10.7, then from 12.2 if still open. A button that
    // is not found leaves tappedAt_ alone, so the next step tries again.
    const bool due = tappedAt_ < 0 ? scene.time - seenAt_ >= kFirstTap : scene.time - tappedAt_ >= kRetap;
    if (due && !finger.isDown()) {
      if (auto at = engine::uiTapPoint(button)) {
        finger.tap(*at);
        tappedAt_ = scene.time;
      }
    }
    return true;
  }
  // Forgetting the name gives the same popup a new fade-in wait when it opens again.
  popup_.clear();
  return false;
}
