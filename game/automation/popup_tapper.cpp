/*
 * Finds the first open end popup in the table's order and taps its button, again and again while
 * the popup stays.
 */
#include "game/automation/popup_tapper.h"

#include <utility>

#include "engine/ui/ui_find.h"
#include "game/automation/bot_finger.h"
#include "game/automation/scene_reader.h"

namespace game {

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
    if (m_Popup != popup) {
      m_Popup = popup;
      m_SeenAt = scene.time;
      m_TappedAt = -1;
    }
    // A popup first seen at 10.0 is due at 10.7, and after a tap then at 12.2; a button that is
    // not found leaves m_TappedAt alone, so the next step tries again.
    const bool due =
        m_TappedAt < 0 ? scene.time - m_SeenAt >= kFirstTap : scene.time - m_TappedAt >= kRetap;
    if (due && !finger.isDown()) {
      if (auto at = engine::uiTapPoint(button)) {
        finger.tap(*at);
        m_TappedAt = scene.time;
      }
    }
    return true;
  }
  // Forgetting the name makes the same popup wait out its fade-in again when it reopens.
  m_Popup.clear();
  return false;
}

}  // namespace game
