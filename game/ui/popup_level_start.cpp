/*
 * Shows the start prompt of a level and turns the first accepted press into the level's start.
 * Open fills in the level name and starts the pulse, while enabling subscribes to presses and to
 * the end of the player's jump. A press is accepted once that jump has ended or when there is no
 * player figure to wait for; it closes the popup, and the level starts only when the closing
 * animation ends.
 */
#include "game/ui/popup_level_start.h"

#include <fmt/format.h>

#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_manager.h"
#include "game/player/player_input_handler.h"
#include "game/ui/pulse.h"

namespace game {

namespace {
const PunchSettings kStartPulse{{0.05f, 0.05f, 0.05f}, 1.5f, 1, 1.0f};
}

void Popup_LevelStart::setRefs() {
  PopupBase::setRefs();
  m_ButtonRect = Extensions::FindingChildExtension::FindDeepChild<engine::RectTransform>(
      &transform(), "TapToStart");
  // Cleared first, so a repeated search that finds nothing does not keep an old object.
  m_TextDisplay.reset();
  // The hint shows and hides as a whole with its backing; without one, the text alone does.
  if (engine::RectTransform* hint =
          Extensions::FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(),
                                                                                  "Hint"))
    m_TextDisplay = hint->gameObject();
  else if (engine::RectTransform* rect = m_ButtonRect.get())
    if (engine::Text* text = rect->gameObject()->getComponentInChildren<engine::Text>(true))
      m_TextDisplay = text->gameObject();
  m_LevelName.reset();
  if (engine::Transform* name =
          Extensions::FindingChildExtension::FindDeepChild(&transform(), "LevelName"))
    m_LevelName = name->gameObject()->getComponentInChildren<engine::Text>(true);
}

void Popup_LevelStart::onEnable() {
  PopupBase::onEnable();
  if (engine::GameObject* hint = m_TextDisplay.get()) hint->setActive(false);
  // Each enabling waits for a new jump; a flag left over from the previous level would let an
  // early press through.
  m_Jumped = false;
  m_Subscriptions.add(InputManager::OnInputDown, this, &Popup_LevelStart::onInputDown);
  m_Subscriptions.add(PlayerInputHandler::onJumped, this, &Popup_LevelStart::showTapButton);
}

void Popup_LevelStart::onDisable() {
  PopupBase::onDisable();
  resetPulse();
  m_Subscriptions.clear();
}

void Popup_LevelStart::resetPulse() {
  game::resetPulse(m_PunchingTween, m_ButtonRect ? &m_ButtonRect->transform() : nullptr);
}

void Popup_LevelStart::Open() {
  if (gameObject()->activeInHierarchy()) return;
  gameObject()->setActive(true);
  if (engine::CanvasGroup* group = m_CanvasGroup.get()) {
    group->setAlpha(1.0f);
    group->setInteractable(true);
  }
  if (engine::Text* name = m_LevelName.get())
    if (GameManager* gm = gameManager()) name->setText(fmt::format("Level {}", gm->CurrentLevel()));
  resetPulse();
  m_PunchingTween =
      punchScale(m_ButtonRect ? &m_ButtonRect->transform() : nullptr, kStartPulse, -1);
}

void Popup_LevelStart::showTapButton() {
  m_Jumped = true;
  GameManager* gm = gameManager();
  // On level 1 the hint stays hidden even after the jump; on level 2, for example, it appears
  // here. m_Jumped is set either way, so presses count on level 1 too.
  if (gm && gm->CurrentLevel() != 1)
    if (engine::GameObject* hint = m_TextDisplay.get()) hint->setActive(true);
}

bool Popup_LevelStart::figuresReady() const {
  if (m_Jumped) return true;
  LevelManager* levels = LevelManager::IsInstanceNull() ? nullptr : LevelManager::Instance();
  Level* level = levels ? levels->CurrentLevel() : nullptr;
  // Without a level or a player figure no jump would ever be reported, and waiting for one would
  // block the start for good.
  return !level || !level->Player();
}

void Popup_LevelStart::onInputDown(glm::vec2) {
  // A press while the figures are still frozen would start the opponent before anyone can move.
  if (!figuresReady()) return;
  // Only the first press counts.
  m_Subscriptions.remove(InputManager::OnInputDown, this, &Popup_LevelStart::onInputDown);
  resetPulse();
  Close(false);
}

void Popup_LevelStart::onEndClosingAnimation() {
  PopupBase::onEndClosingAnimation();
  // Starting here rather than in onInputDown holds the level back until the popup has finished
  // closing.
  if (GameManager* gm = gameManager()) gm->StartLevel();
}

}  // namespace game
