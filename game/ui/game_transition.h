#pragma once
// The full-screen black image that hides level changes.
#include "engine/core/inline_function.h"
#include "game/core/singleton.h"
#include "game/core/ui.h"

namespace game {

class GameTransition : public Singleton<GameTransition> {
  ENGINE_COMPONENT(GameTransition, Singleton<GameTransition>)

 public:
  static constexpr float kFadeTime = 0.35f;

  // Shown at full opacity.
  void MakeBlack();
  // From full opacity to clear.
  void DoStartTransition();
  // What runs at full black: small enough to travel inside the fade's completion.
  using Callback = engine::InlineFunction<void(), 32>;
  // To black, then the callback, then back to clear.
  void DoTransition(Callback callback);

  engine::Image* background() const { return m_Background.get(); }
  void resolveReferences() override;

 private:
  void fadeOut();
  void show(float alpha);

  engine::Ref<engine::Image> m_Background;
};

}  // namespace game
