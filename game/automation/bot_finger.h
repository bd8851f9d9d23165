#pragma once
// The bot's one finger on the screen: presses, moves and releases fed through the engine's input
// injection, the same path the window's mouse takes. Pixels, origin bottom-left.
#include <glm/glm.hpp>

namespace game {

class BotFinger {
 public:
  void press(glm::vec2 px);
  void moveTo(glm::vec2 px);
  // Releases where the finger is; nothing when it is up.
  void release();
  // A press now and its release with the next call of endTap (the next frame), as a tap is.
  void tap(glm::vec2 px);
  // Sends the release of a tap made in an earlier frame.
  void endTap();

  bool isDown() const { return m_Down; }
  glm::vec2 position() const { return m_Position; }

 private:
  glm::vec2 m_Position{0.0f};
  bool m_Down = false;
  bool m_Tapping = false;
};

}  // namespace game
