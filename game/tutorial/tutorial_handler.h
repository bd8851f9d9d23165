#pragma once
// The first level's hints: a hand on the HUD shows how to drag the first hand and then the
// second one to a hold; then arrows show the ball and the basket; a score pops up the final
// message and the tutorial switches itself off for good. Any level above 1 switches it off at
// once.
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_types.h"
#include "game/presentation/pointer.h"

namespace game {

class Level;

class TutorialHelper;

class TutorialHandler : public engine::Component {
  ENGINE_COMPONENT(TutorialHandler, engine::Component)

 public:
  static engine::Event<> onEndDragTutorial;

  // Seconds from the camera's focus to the first hint, and from the message's pop-in to the end.
  static constexpr float kFirstHintDelay = 2.5f;
  static constexpr float kMessageTime = 2.5f;

  enum class EStage { Waiting, FirstHint, FirstDrag, SecondHint, ToTheBall, ToTheBasket, Message };
  EStage stage() const { return m_Stage; }
  // The stage's name for automation; none once the tutorial is off for good.
  const char* stageName() const;

  engine::RectTransform* hand() const { return m_Hand.get(); }
  engine::RectTransform* hintDisplay() const { return m_HintDisplay.get(); }
  engine::Image* block() const { return m_Block.get(); }
  Pointer* getPointer() const { return m_Pointer.get(); }

  void resolveReferences() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void onLevelLoaded(int level);
  void onLevelAdded(Level* level);
  void onFocusOnPlayer();
  void onInputDown(glm::vec2 position);
  void onInputUp(glm::vec2 position);
  void showBasketPointer();
  // A take before the second press: a quick newcomer has found the ball without the drag hints.
  void onEarlyTake();
  void onScored(ePlayerType);

  void startFirstHint();
  // The level's helper, looked up once; logs and switches the tutorial off when it has none.
  bool findHelper();
  void showHint(engine::Transform* target, int index, bool isShowDrag);
  void setHandPosition(int index);
  void killTween();
  // The screen point of a world point in canvas units (the hand is anchored bottom-left).
  glm::vec2 canvasPoint(const glm::vec3& world) const;
  // The hand point of the player's hand `index`, or none.
  engine::Transform* handPoint(int index) const;
  void showHand(bool show);

  engine::Ref<engine::RectTransform> m_Hand;         // "Hand"
  engine::Ref<engine::RectTransform> m_HintDisplay;  // "HintDisplay"
  engine::Ref<engine::Image> m_Block;                // "Block"
  engine::Ref<Pointer> m_Pointer;
  engine::Ref<TutorialHelper> m_TutorialHelper;
  engine::Ref<Level> m_Level;
  engine::Tween m_Tween;
  bool m_IsFirst = true;
  EStage m_Stage = EStage::Waiting;
};

}  // namespace game
