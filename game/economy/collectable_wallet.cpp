/*
 * Changes a currency's stored amount and shows the change. Add and CanRemove work out the new
 * amount in 64 bits and pass it to setAmount, which raises onValueChanged; while the wallet is
 * enabled that event refreshes the label. Without animation data the punches are left out, but the
 * amount still changes. awake hands the wallet to its sender, which refuses to send coins until it
 * has one.
 */
#include "game/economy/collectable_wallet.h"

#include <climits>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/collectable_animation_data.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/core/game_manager.h"
#include "game/core/tween_owner.h"
#include "game/economy/collectable_sender.h"
#include "game/economy/number_formatter.h"
#include "game/economy/storage_manager.h"

namespace game {

void CollectableWallet::HidingData::reflect(engine::RecordBuilder<HidingData>& t) {
  t.field("IsNeedHideOnLevelCompleted", &HidingData::IsNeedHideOnLevelCompleted)
      .field("IsNeedHideOnLevelFailed", &HidingData::IsNeedHideOnLevelFailed);
}

namespace {
// Saturates instead of wrapping: 2147483640 plus 100 becomes 2147483647.
int clampToInt(int64_t v) {
  return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

// Null when no animation asset is configured; callers then skip the punches.
const CollectableAnimationData::WalletData* walletData() {
  const CollectableAnimationData* data = CollectableAnimationData::fromConfig();
  return data ? &data->WalletAnimationData() : nullptr;
}

void logNoAnimationData() {
  engine::logError(
      "CollectableAnimationData wasn't set! The wallet changes its amount without punches.");
}
}  // namespace

// Fills only the references that are still empty, so assigned ones win. The label must be found
// before its rect, which is taken from the label's object.
void CollectableWallet::resolveReferences() {
  using Extensions::FindingChildExtension;
  if (!m_AmountDisplay) m_AmountDisplay = gameObject()->getComponentInChildren<engine::Text>(true);
  if (!m_AmountRect && m_AmountDisplay)
    m_AmountRect = m_AmountDisplay->gameObject()->getComponent<engine::RectTransform>();
  if (!m_TargetTransform)
    m_TargetTransform =
        FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(), "Icon");
  if (!m_CollectableSender)
    m_CollectableSender = gameObject()->getComponentInChildren<CollectableSender>(true);
  if (!m_Visual)
    m_Visual = FindingChildExtension::FindDeepChild<engine::GameObject>(&transform(), "Visual");
}

CollectableSender* CollectableWallet::sender() const { return m_CollectableSender.get(); }

int CollectableWallet::Amount() const {
  return StorageManager::Instance()->GetCollectable(m_CollectableType);
}

// The store is written before the event is raised, so a listener that calls Amount() reads the new
// value.
void CollectableWallet::setAmount(int value) {
  StorageManager::Instance()->SetCollectable(m_CollectableType, value);
  onValueChanged.raise(value);
}

void CollectableWallet::updateLabel(int amount) {
  if (engine::Text* label = m_AmountDisplay.get())
    label->setText(NumberFormatter::GetFormatedNumber(amount));
}

void CollectableWallet::awake() {
  updateLabel(Amount());
  if (CollectableSender* sender = m_CollectableSender.get()) sender->Initialize(this);
  // The label's resting place, recorded before any shake can move it; CanRemove puts the label
  // back here.
  if (engine::RectTransform* rect = m_AmountRect.get())
    m_StartAmountPosition = glm::vec3(rect->anchoredPosition(), 0.0f);
}

void CollectableWallet::onEnable() {
  m_Subscriptions.add(onValueChanged, this, &CollectableWallet::updateLabel);
  if (m_HidingData.IsNeedHideOnLevelCompleted)
    m_Subscriptions.add(GameManager::onLevelCompleted, this, &CollectableWallet::hide);
  // A failed level can be continued, so this hide comes with a matching show. The game reset below
  // undoes either hide and is therefore listened to whatever the settings.
  if (m_HidingData.IsNeedHideOnLevelFailed) {
    m_Subscriptions.add(GameManager::onLevelFailed, this, &CollectableWallet::hide);
    m_Subscriptions.add(GameManager::onLevelContinued, this, &CollectableWallet::show);
  }
  m_Subscriptions.add(GameManager::onGameReset, this, &CollectableWallet::show);
}

void CollectableWallet::onDisable() {
  m_Subscriptions.clear();  // exactly what onEnable added, whatever the settings say by now
}

void CollectableWallet::hide() {
  if (engine::GameObject* visual = m_Visual.get()) visual->setActive(false);
}

void CollectableWallet::show() {
  if (engine::GameObject* visual = m_Visual.get(); visual && !visual->activeInHierarchy())
    visual->setActive(true);
}

// Restarts the label's punch. Coins landing in quick succession interrupt each other's punches, so
// the scale is set back to 1 first; otherwise each punch would start from the size the last one
// was stopped at, and the label could drift.
void CollectableWallet::amountPunch() {
  const CollectableAnimationData::WalletData* data = walletData();
  engine::RectTransform* label = m_AmountRect.get();
  if (!data || !label) return;
  m_PunchingAmount.kill();
  label->transform().setLocalScale(glm::vec3(1.0f));
  const auto& a = data->AmountAnimation;
  m_PunchingAmount = owned(
      engine::Tweens::punchScale(label->transform(), a.Scale, a.Time, a.Vibration, 1.0f), this);
}

void CollectableWallet::Add(int amount, bool isNeededAnimation) {
  if (!walletData()) {
    logNoAnimationData();
  } else {
    amountPunch();
    // The icon punches only on request. Coins credited by a flight pass false here, so they punch
    // just the label.
    if (engine::RectTransform* icon = m_TargetTransform.get(); isNeededAnimation && icon) {
      m_PunchingIcon.kill();
      icon->transform().setLocalScale(glm::vec3(1.0f));
      const auto& a = walletData()->IconAnimation;
      m_PunchingIcon = owned(
          engine::Tweens::punchScale(icon->transform(), a.Scale, a.Time, a.Vibration, 1.0f), this);
    }
  }
  // The sum is formed in 64 bits because two ints can overflow before the clamp sees them.
  setAmount(clampToInt(static_cast<int64_t>(Amount()) + amount));
}

// Despite its name this also pays: true means the amount is already taken, so a caller must not
// subtract it again. With 100 stored, 30 leaves 70 and returns true, while 130 would leave -30 and
// is refused with the store untouched.
bool CollectableWallet::CanRemove(int amount) {
  const int64_t remaining = static_cast<int64_t>(Amount()) - amount;
  // The upper bound matters for a negative amount, which raises the remainder; past INT_MAX the
  // cast below would not keep the value.
  if (remaining < 0 || remaining > INT_MAX) {
    if (engine::RectTransform* label = m_AmountRect.get()) {
      m_ShakeAmount.kill();
      // Repeated refusals can cut a shake short, so the label returns to its resting place before
      // the next one; the offsets would otherwise add up.
      label->setAnchoredPosition(glm::vec2(m_StartAmountPosition));
      m_ShakeAmount =
          engine::Tweens::sequence()
              .append(engine::UiTweens::punchAnchorPos(*label, {5, 0}, 0.1f, 2, 1.0f, false))
              .append(engine::UiTweens::punchAnchorPos(*label, {-5, 0}, 0.1f, 2, 1.0f, false));
      // Ties the shake to the wallet, so it does not keep moving the label after the wallet is
      // disabled.
      m_ShakeAmount.setLink(engine::Ref<engine::Component>(this),
                            engine::LinkBehaviour::KillOnDisable);
    }
    return false;
  }
  if (walletData())
    amountPunch();
  else
    logNoAnimationData();
  setAmount(static_cast<int>(remaining));
  return true;
}

void CollectableWallet::AddWithAnimation(int amount, engine::RectTransform* start,
                                         std::function<void()> onEnd) {
  CollectableSender* sender = m_CollectableSender.get();
  if (!sender) {
    engine::logError("Collectable sender wasn't setup!");
    return;
  }
  // Nothing is added here: the sender splits the amount and each share comes back through Add. If
  // the coins cannot fly, for example because start is null, the sender credits the whole amount
  // at once and still runs onEnd.
  sender->Send(start, amount, m_TargetTransform.get(), std::move(onEnd));
}

}  // namespace game
