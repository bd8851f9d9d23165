#pragma once
// One coin image of a coin flight: it bursts out around the start point, hovers, flies into the
// wallet's icon, credits its share there and shrinks away, then goes back to its sender.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tweens.h"
#include "game/core/collectable_animation_data.h"
#include "game/core/ui.h"

namespace game {

class CollectableWallet;

class CollectableVisualPart : public engine::Component {
  ENGINE_COMPONENT(CollectableVisualPart, engine::Component)

 public:
  // The flight is over: it completed, or it was cut short by a reset (its share then credited).
  engine::Event<> onEndSending;

  // Back at the start point, unscaled and unrotated. A flight still running is cut short.
  void Initialize(engine::RectTransform* startTransform);
  // Plays one coin's flight into target; value is credited to wallet on landing.
  void MoveTo(engine::RectTransform* target, CollectableWallet* wallet, int value);

  bool isFlying() const { return m_Animation.isActive(); }
  // The game is ending: the share still in the air is credited now, as if it had landed.
  void creditNow() { credit(); }
  engine::RectTransform* uiRect() const { return m_UiRect.get(); }

  void resolveReferences() override;

 private:
  // Stops a running flight without completing it; a share not credited yet is credited now, so
  // no coin is lost, and the flight reports its end.
  void abandonFlight();
  void credit();
  void finish();
  glm::vec2 getOffset(const CollectableAnimationData::SendingData& data) const;

  engine::Ref<engine::RectTransform> m_UiRect;
  engine::Ref<engine::Transform> m_Parent;
  engine::Sequence m_Animation;
  // The share of the running flight that has not been credited yet.
  engine::Ref<CollectableWallet> m_PendingWallet;
  int m_PendingValue = 0;
  bool m_HasPending = false;
};

}  // namespace game
