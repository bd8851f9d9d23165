/*
 * Picks a line of help for the tutorial level or the first competition level and shows it under
 * the play. Adding a level decides which of the two it is and gathers what has to be watched; the
 * level's start then lets update() run. Each update turns the tutorial's stage, or who holds the
 * ball, into a line and hands it to show(). Finishing, resetting or disabling goes through stop(),
 * after which nothing shows until another level start.
 */
#include "game/tutorial/hint_line.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/ball/grabbing_handler.h"
#include "game/ball/level_main_goal.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/tutorial/tutorial_handler.h"

namespace game {

void HintLine::resolveReferences() {
  m_Label = gameObject()->getComponentInChildren<engine::Text>(true);
  engine::Transform* backing =
      Extensions::FindingChildExtension::FindDeepChild(&transform(), "Backing");
  m_Backing = backing ? backing->gameObject() : nullptr;
}

// The result is a string literal, and update() and show() compare lines by address, not by text.
// Text built at run time would look like a new line whenever its address changed. A stage with a
// single line returns it for both values of second, so it stays steady.
const char* HintLine::tutorialLine(const char* stage, bool second) {
  if (!stage) return nullptr;
  const auto is = [stage](const char* name) { return std::strcmp(stage, name) == 0; };
  if (is("FirstHint")) return "Drag a hand to a hold, let go there";
  if (is("FirstDrag")) return "Let go over a hold to grab it";
  if (is("SecondHint")) return "Now the other hand";
  if (is("ToTheBall")) return "Touch the ball with a hand to take it";
  if (is("ToTheBasket"))
    return second ? "Dunk it down into the blue hoop" : "The ball hand still grips holds";
  return nullptr;  // waiting for the first hint, or the tutorial's own message is up
}

const char* HintLine::raceLine(bool playerHolds, bool enemyHolds, bool second) {
  if (playerHolds)
    return second ? "Dunk it down into the blue hoop" : "The ball hand still grips holds";
  if (enemyHolds) return "Touch the ball to steal it back";
  return "Race the red opponent to the ball";
}

void HintLine::onEnable() {
  m_Subscriptions.add(LevelManager::onLevelAdded, this, &HintLine::onLevelAdded);
  m_Subscriptions.add(GameManager::onLevelStarted, this, &HintLine::onLevelStarted);
  m_Subscriptions.add(GameManager::onGameReset, this, &HintLine::stop);
  m_Subscriptions.add(Level::onGameFinished, this, &HintLine::stop);
  stop();
}

void HintLine::onDisable() {
  m_Subscriptions.clear();
  stop();
}

// Forgetting the first line makes the next level's line count as a new situation, even if it is
// the same one.
void HintLine::stop() {
  m_InPlay = false;
  m_First = nullptr;
  show(nullptr);
}

void HintLine::onLevelAdded(Level* level) {
  LevelManager* levels = LevelManager::Instance();
  // Without a level manager the number is 0, which matches neither kind of level, so no line is
  // shown.
  const int number = levels ? levels->currentLevelNumber() : 0;
  m_IsTutorialLevel = number == 1;
  m_IsFirstRace = levels && number > 0 && number == levels->firstLevelOf(eGameType::Competition);
  m_Figures.clear();
  if (level && m_IsFirstRace)
    for (GrabbingHandler* figure : level->gameObject()->getComponentsInChildren<GrabbingHandler>())
      m_Figures.emplace_back(figure);
  // The handler is searched for once and kept for as long as the reference stays valid.
  if (m_IsTutorialLevel && !m_Tutorial) {
    const auto handlers = engine::World::instance().findObjectsOfType<TutorialHandler>(true);
    if (!handlers.empty()) m_Tutorial = handlers.front();
  }
}

void HintLine::onLevelStarted() {
  m_InPlay = m_IsTutorialLevel || m_IsFirstRace;
  m_Since = 0.0f;
}

void HintLine::update() {
  if (!m_InPlay) return;
  const char* stage = nullptr;
  bool player = false, enemy = false;
  if (m_IsTutorialLevel) {
    TutorialHandler* tutorial = m_Tutorial.get();
    // The stage name is null while the tutorial object is inactive, and a null stage gives no
    // line.
    stage = tutorial ? tutorial->stageName() : nullptr;
  } else {
    for (const auto& ref : m_Figures)
      if (GrabbingHandler* figure = ref.get(); figure && figure->handWithBall())
        (figure->PlayerType() == ePlayerType::Player ? player : enemy) = true;
  }
  auto line = [&](bool second) {
    return m_IsTutorialLevel ? tutorialLine(stage, second) : raceLine(player, enemy, second);
  };
  // A new situation starts with its first line; two lines of one situation take turns.
  const char* first = line(false);
  // The first line stands for the situation, so the alternation does not restart the clock when
  // the second line is up.
  if (first != m_First) {
    m_First = first;
    m_Since = 0.0f;
  } else {
    // Unscaled time keeps the lines taking turns even when the game's time scale is zero.
    m_Since += engine::Time::unscaledDeltaTime();
  }
  // With 3 seconds a line, 2.9 s gives turn 0 and the first line, 4 s gives turn 1 and the second,
  // and 6.5 s gives turn 2 and the first again.
  show(line(static_cast<int>(m_Since / kAlternateSeconds) % 2 == 1));
}

void HintLine::show(const char* line) {
  // update() calls this on every frame in play; the label and backing are touched only when the
  // line changes.
  if (line == m_Line) return;
  m_Line = line;
  if (engine::Text* label = m_Label.get()) {
    label->gameObject()->setActive(line != nullptr);
    if (line) label->setText(line);
  }
  if (engine::GameObject* backing = m_Backing.get()) backing->setActive(line != nullptr);
}

}  // namespace game
