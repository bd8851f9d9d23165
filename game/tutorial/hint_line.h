#pragma once
// One short line of words under the play, where a new player needs them: with the tutorial's
// hints on level 1 (what to drag, that the hand with the ball still grips, where to dunk) and on
// the first opponent level (that the opponent races you for the ball). Shown from the level's
// start until its game ends; elsewhere it stays hidden.
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/text.h"
#include "game/core/game_types.h"

namespace game {

class GrabbingHandler;
class Level;
class TutorialHandler;

class HintLine : public engine::Component {
  ENGINE_COMPONENT(HintLine, engine::Component)

 public:
  // Seconds each of two alternating lines stays up.
  static constexpr float kAlternateSeconds = 3.0f;

  // The line for the tutorial's stage (by name, as the state line has it), or null for none.
  static const char* tutorialLine(const char* stage, bool second);
  // The line of the first opponent level by who holds the ball, or null for none.
  static const char* raceLine(bool playerHolds, bool enemyHolds, bool second);

  engine::Text* label() const { return m_Label.get(); }
  // The line shown now, or null while hidden.
  const char* line() const { return m_Line; }

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void onLevelAdded(Level* level);
  void onLevelStarted();
  void stop();
  void show(const char* line);

  engine::Ref<engine::Text> m_Label;          // the first text among the descendants
  engine::Ref<engine::GameObject> m_Backing;  // the child named "Backing", shown with the text
  engine::Ref<TutorialHandler> m_Tutorial;
  std::vector<engine::Ref<GrabbingHandler>> m_Figures;
  bool m_IsTutorialLevel = false;
  bool m_IsFirstRace = false;
  bool m_InPlay = false;
  float m_Since = 0.0f;           // since the situation's first line came up
  const char* m_First = nullptr;  // that first line
  const char* m_Line = nullptr;
};

}  // namespace game
