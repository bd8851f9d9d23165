#pragma once
// A keyboard key paired with an action (keys are the engine's SDL key codes).
#include <functional>

namespace game {

class ShortcutAction {
 public:
  ShortcutAction(int keyCode, std::function<void()> action)
      : m_KeyCode(keyCode), m_Action(std::move(action)) {}
  int KeyCode() const { return m_KeyCode; }
  void DoAction() const {
    if (m_Action) m_Action();
  }

 private:
  int m_KeyCode;
  std::function<void()> m_Action;
};

}  // namespace game
