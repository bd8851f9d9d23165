/*
 * Runs a countdown as two parts that StartTimer sets off together: a linear tween that fills the
 * image and a coroutine that steps the label. m_Routine is non-zero while the coroutine runs.
 * Starting, stopping and disabling all go through resetTimer, which ends both parts and empties
 * the fill without raising onTimeRunOut.
 */
#include "game/ui/level_failed_timer.h"

#include <string>

#include "engine/tween/tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/tween_owner.h"
#include "game/ui/pulse.h"

namespace game {

namespace {
const PunchSettings kStepPunch{{0.025f, 0.025f, 0.0f}, 0.5f, 2, 1.0f};
}

void LevelFailedTimer::resolveReferences() {
  m_FadeBackground =
      Extensions::FindingChildExtension::FindDeepChild<engine::Image>(&transform(), "Fade");
  m_Display = gameObject()->getComponentInChildren<engine::Text>(true);
}

void LevelFailedTimer::show(int seconds) {
  if (engine::Text* label = m_Display.get()) label->setText(std::to_string(seconds));
}

void LevelFailedTimer::onEnable() { show(m_Seconds); }

void LevelFailedTimer::onDisable() { resetTimer(); }

void LevelFailedTimer::resetTimer() {
  if (m_Routine != 0) stopRoutine(m_Routine);
  m_Routine = 0;
  m_FadingTween.kill(false);
  m_FadingTween = engine::Tween();
  if (engine::Image* fade = m_FadeBackground.get()) fade->setFillAmount(0.0f);
}

void LevelFailedTimer::StartTimer() {
  // Drops a countdown already under way, so that two routines never step the same label.
  resetTimer();
  if (engine::Image* fade = m_FadeBackground.get()) {
    engine::Ref<engine::Image> ref(fade);
    // The fill takes m_Seconds, 5 s by default, so it is full as the label reaches 0 after five
    // waits of 1 s; the event follows m_SmallDelay later, at about 5.5 s.
    m_FadingTween = owned(engine::Tweens::to([ref] { return ref ? ref->fillAmount() : 0.0f; },
                                             [ref](float f) {
                                               if (ref) ref->setFillAmount(f);
                                             },
                                             1.0f, static_cast<float>(m_Seconds)),
                          this)
                        .setEase(engine::Ease::Linear);
  }
  m_Routine = startRoutine(countdown(m_Seconds));
}

engine::Routine LevelFailedTimer::countdown(int seconds) {
  int s = seconds;
  while (true) {
    // The starting number is punched too: from 5 the label gets six punches, for 5 down to 0.
    punchScale(m_Display ? &m_Display->transform() : nullptr, kStepPunch, 1);
    if (s <= 0) {
      co_await engine::WaitSeconds{m_SmallDelay};
      // Cleared before the event, so that a handler sees isRunning() as false and can call
      // StartTimer without stopping the routine it is being called from.
      m_Routine = 0;
      onTimeRunOut.raise();
      co_return;
    }
    co_await engine::WaitSeconds{m_Delay};
    --s;
    show(s);
  }
}

}  // namespace game
