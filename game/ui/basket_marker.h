#pragma once
// Aims a second off-screen arrow, in the player's colour, at the player's own basket: from the
// level's load (so the start framing already says where to dunk) until the game of that level
// ends. The ball's arrow shows the other half of the goal.
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/presentation/pointer.h"

namespace game {

class Level;

class BasketMarker : public engine::Component {
  ENGINE_COMPONENT(BasketMarker, engine::Component)

 public:
  Pointer* getPointer() const { return m_Pointer.get(); }

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void hide();
  void onLevelAdded(Level* level);

  engine::Ref<Pointer> m_Pointer;
};

}  // namespace game
