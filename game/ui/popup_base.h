#pragma once
// A full-screen dialog: its canvas group fades in on opening and out on closing. A popup is open
// exactly while its object is active.
#include "engine/core/component.h"
#include "game/core/game_config.h"
#include "game/core/ui.h"

namespace game {

class GameManager;

class PopupBase : public engine::Component {
  ENGINE_COMPONENT(PopupBase, engine::Component)

 public:
  virtual void Open();
  virtual void Close(bool closeInstantly);

  void resolveReferences() override { setRefs(); }
  engine::CanvasGroup* canvasGroup() const { return m_CanvasGroup.get(); }

 protected:
  virtual void setRefs();
  virtual void onEndOpeningAnimation() {}
  virtual void onEndClosingAnimation() {}

  // Read at every use.
  const PopupVariablesEditor& popupVars() const;
  GameManager* gameManager() const;

  engine::Ref<engine::CanvasGroup> m_CanvasGroup;

 private:
  void finishClosing();
};

}  // namespace game
