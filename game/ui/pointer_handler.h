#pragma once
// Aims the HUD's off-screen arrow at the current level's ball from the level's start until the
// game of that level ends.
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/presentation/pointer.h"

namespace game {

class Level;

class PointerHandler : public engine::Component {
  ENGINE_COMPONENT(PointerHandler, engine::Component)

 public:
  Pointer* getPointer() const { return m_Pointer.get(); }
  bool canShow() const { return m_CanShow; }

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void onGameReset();
  void forbidToShow();
  void showPointer();
  void onLevelAdded(Level* level);

  engine::Ref<Pointer> m_Pointer;
  bool m_CanShow = false;
  engine::Ref<engine::Transform> m_Target;
};

}  // namespace game
