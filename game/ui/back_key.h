#pragma once

namespace game {

// Android's back key (Escape on a desktop). On a phone back first dismisses what is open: the
// settings popup closes, as its button would close it. With nothing to dismiss the key ends
// the game, as before.
class BackKey {
 public:
  // Whether the back key (or Escape) went down this frame.
  static bool pressed();
  // Answers one press: true when the game used it (a popup closed), false when the game
  // should end.
  static bool handle();
};

}  // namespace game
