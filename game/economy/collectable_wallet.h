#pragma once
// The HUD element of one currency: its icon and amount. Every change of an amount goes through
// here: Add (with a punch of the label, and of the icon on request), CanRemove (pays, or shakes
// the label when the player cannot afford it) and AddWithAnimation (a coin flight into the icon
// that credits the coins as they land). The amount lives in StorageManager; the wallet keeps none.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tweens.h"
#include "game/core/game_types.h"
#include "game/core/ui.h"

namespace game {

class CollectableSender;

class CollectableWallet : public engine::Component {
  ENGINE_COMPONENT(CollectableWallet, engine::Component)

 public:
  struct HidingData {
    bool IsNeedHideOnLevelCompleted = false;
    bool IsNeedHideOnLevelFailed = true;  // and shown again when the level is continued
    static void reflect(engine::RecordBuilder<HidingData>& t);
  };

  eCollectable CollectableType() const { return m_CollectableType; }
  // The stored amount of this wallet's currency.
  int Amount() const;
  // The new amount after every change made through the wallet.
  engine::Event<int> onValueChanged;

  // Adds amount (negative amounts lower it); the sum saturates at the limits of int.
  void Add(int amount, bool isNeededAnimation);
  // Coins fly from start to the icon and are credited as they land; onEnd runs after the last.
  void AddWithAnimation(int amount, engine::RectTransform* start, std::function<void()> onEnd);
  // Spends amount when the player owns at least that much (true: already taken). A refusal
  // shakes the label. A removal whose remainder would leave the range of int is refused too.
  bool CanRemove(int amount);

  engine::Text* amountDisplay() const { return m_AmountDisplay.get(); }
  engine::RectTransform* amountRect() const { return m_AmountRect.get(); }
  engine::RectTransform* targetTransform() const { return m_TargetTransform.get(); }
  CollectableSender* sender() const;
  engine::GameObject* visual() const { return m_Visual.get(); }
  glm::vec3 startAmountPosition() const { return m_StartAmountPosition; }

  void resolveReferences() override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Subscriptions
      m_Subscriptions;  // what it listens to while enabled, left at once in onDisable
  void setAmount(int value);
  void amountPunch();
  void updateLabel(int amount);
  void hide();
  void show();

  eCollectable m_CollectableType = eCollectable::Coin;
  HidingData m_HidingData;
  engine::Ref<engine::Text> m_AmountDisplay;
  engine::Ref<engine::RectTransform> m_AmountRect;
  engine::Ref<engine::RectTransform> m_TargetTransform;
  engine::Ref<CollectableSender> m_CollectableSender;
  engine::Ref<engine::GameObject> m_Visual;

  engine::Tween m_PunchingAmount;
  engine::Tween m_PunchingIcon;
  engine::Sequence m_ShakeAmount;
  glm::vec3 m_StartAmountPosition{0.0f};
};

}  // namespace game
