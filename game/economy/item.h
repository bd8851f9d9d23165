#pragma once
// A shop item of purchasable type T: shows T's icon and price, shows on its background whether
// the customer's wallet can afford it (refreshed on every change of the amount) and, on a tap
// that it can afford, pays through the wallet and performs the purchase.
//
// The item listens to the wallet it actually subscribed to: a new customer while the item is
// active moves the subscription over. Without a wallet it shows the passive sprite and ignores
// taps; the purchase runs only once the wallet has taken the price.
#include <concepts>
#include <string>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "game/core/extensions/button_extension.h"
#include "game/core/game_config.h"
#include "game/economy/base_item.h"
#include "game/economy/collectable_wallet.h"
#include "game/economy/icustomer.h"
#include "game/economy/ipurchasable.h"

namespace game {

template <typename T>
requires std::derived_from<T, IPurchasable> && std::copyable<T>
class Item : public BaseItem {
 public:
  using Super = BaseItem;
  static const engine::TypeInfo& staticType() {
    static const engine::TypeInfo info =
        engine::TypeInfo::make<Item<T>, BaseItem>("Item", &reflect);
    return info;
  }
  const engine::TypeInfo& type() const override { return staticType(); }
  static void reflect(engine::TypeBuilder<Item>& t) {
    if constexpr (engine::detail::HasRecordReflect<T>)
      t.field("m_Purchasable", &Item::m_Purchasable);
  }

  virtual void Setup(const T& purchasable) {
    m_Purchasable = purchasable;
    if (engine::Text* label = m_TextDisplay.get())
      label->setText(fmt::format("{} $", m_Purchasable.PurchasablePrice()));
    if (engine::Image* icon = m_Icon.get()) icon->setSprite(m_Purchasable.Icon());
  }

  void SetCustomer(ICustomer* customer) override {
    m_Customer = customer;
    m_CollectableWallet = customer ? customer->CollectableWallet() : nullptr;
    if (this->isActiveAndEnabled()) {
      subscribe();
      UpdatePriceColor();
    }
  }

  void UpdatePriceColor() override {
    engine::Image* background = m_Background.get();
    if (!background) return;
    const auto& sprites = shopButton();
    background->setSprite(m_HasEnoughMoney() ? sprites.Active : sprites.Passive);
  }

  const T& purchasable() const { return m_Purchasable; }
  CollectableWallet* wallet() const { return m_CollectableWallet.get(); }
  CollectableWallet* subscribedWallet() const { return m_SubscribedWallet.get(); }

 protected:
  virtual void purchase() = 0;

  void awake() override { Extensions::ButtonExtension::Set(m_Button.get(), this, &Item::onTap); }
  void onEnable() override {
    subscribe();
    UpdatePriceColor();
  }
  void onDisable() override { unsubscribe(); }

  bool m_HasEnoughMoney() const {
    CollectableWallet* wallet = m_CollectableWallet.get();
    return wallet && wallet->Amount() >= m_Purchasable.PurchasablePrice();
  }

  T m_Purchasable{};
  ICustomer* m_Customer = nullptr;
  engine::Ref<CollectableWallet> m_CollectableWallet;

 private:
  static const PopupVariablesEditor::ShopData::ShopButtonData& shopButton() {
    return GameConfig::current().Popup.Shop.ShopButton;
  }

  // Onto the current wallet, off the one subscribed before.
  void subscribe() {
    if (m_SubscribedWallet.get() == m_CollectableWallet.get() && m_SubscribedWallet) return;
    unsubscribe();
    if (CollectableWallet* wallet = m_CollectableWallet.get()) {
      wallet->onValueChanged.add(this, &Item::onValueChanged);
      m_SubscribedWallet = wallet;
    }
  }
  void unsubscribe() {
    if (CollectableWallet* wallet = m_SubscribedWallet.get())
      wallet->onValueChanged.remove(this, &Item::onValueChanged);
    m_SubscribedWallet.reset();
  }

  void onValueChanged(int) { UpdatePriceColor(); }

  void onTap() {
    CollectableWallet* wallet = m_CollectableWallet.get();
    if (!wallet || !m_HasEnoughMoney()) return;
    if (wallet->CanRemove(m_Purchasable.PurchasablePrice())) purchase();
  }

  engine::Ref<CollectableWallet> m_SubscribedWallet;
};

}  // namespace game
