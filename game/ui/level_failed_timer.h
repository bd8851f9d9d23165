#pragma once
// The continue popup's countdown: the label steps from m_Seconds down to 0 once a second while
// the "Fade" image fills; half a second after 0 the time has run out.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "game/core/ui.h"

namespace game {

class LevelFailedTimer : public engine::Component {
  ENGINE_COMPONENT(LevelFailedTimer, engine::Component)

 public:
  engine::Event<> onTimeRunOut;

  void StartTimer();
  void StopTimer() { resetTimer(); }
  bool isRunning() const { return m_Routine != 0; }
  int seconds() const { return m_Seconds; }

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Routine countdown(int seconds);
  void resetTimer();
  void show(int seconds);

  int m_Seconds = 5;
  engine::Ref<engine::Image> m_FadeBackground;
  engine::Ref<engine::Text> m_Display;
  engine::Tween m_FadingTween;
  float m_Delay = 1.0f;
  float m_SmallDelay = 0.5f;
  engine::RoutineId m_Routine = 0;
};

}  // namespace game
