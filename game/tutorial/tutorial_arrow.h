#pragma once
// A world-space arrow of the tutorial level, always facing the screen: it bobs over the ball
// once the two drag hints are done and hides when the ball is first taken.
#include "engine/core/event.h"
#include "engine/core/transform.h"

namespace game {

class TutorialArrow : public engine::Component {
  ENGINE_COMPONENT(TutorialArrow, engine::Component)

 public:
  // The arrow's bob: a punch of its position and of its scale, looping.
  static constexpr glm::vec3 kPunchPosition{0.0f, -0.5f, 0.0f};
  static constexpr glm::vec3 kPunchScale{0.0f, 0.05f, 0.0f};
  static constexpr float kPunchTime = 2.0f;

  engine::Transform* arrowTransform() const { return m_Arrow.get(); }
  void resolveReferences() override { setRefs(); }

  void showPointer();
  void hide();

 protected:
  virtual void setRefs();
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  virtual void unsubscribe();

  void hideArrow();
  // This component as the arrow base, the owner under which its subscriptions are made.
  TutorialArrow* arrow() { return this; }
  engine::Subscriptions m_Subscriptions;  // a basket pointer's too; all left in onDisable

 private:
  engine::Ref<engine::Transform> m_Arrow;  // "Pointer"
};

}  // namespace game
