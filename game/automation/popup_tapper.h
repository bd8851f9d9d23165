#pragma once
// Closes the level's end popups as a person does: a tap on the win popup's next-level button or
// on the failure popup's restart button, at their on-screen rectangles, once the popup has faded
// in. (The start popup closes at the first press on a hand; nothing to tap there.)
#include <string>

namespace game {

struct BotScene;
class BotFinger;

class PopupTapper {
 public:
  // Seconds a popup is left to fade in before the first tap, and between taps while it stays.
  static constexpr double kFirstTap = 0.7;
  static constexpr double kRetap = 1.5;

  // True while an end popup is open (the bot then leaves the figure alone).
  bool step(const BotScene& scene, BotFinger& finger);

 private:
  std::string m_Popup;
  double m_SeenAt = 0;
  double m_TappedAt = -1;
};

}  // namespace game
