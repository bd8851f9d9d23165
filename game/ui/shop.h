#pragma once
// A generic shop popup over purchasables of type T: a panel that slides up, with tabs of items.
// A concrete shop derives from it, supplies the purchasables and fills the tabs from them.
#include <concepts>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/economy/branch.h"
#include "game/economy/icustomer.h"
#include "game/economy/item.h"
#include "game/ui/popup_base.h"

namespace game {

template <typename T>
requires std::derived_from<T, IPurchasable>
class Shop : public PopupBase {
 public:
  using Super = PopupBase;
  static const engine::TypeInfo& staticType() {
    static const engine::TypeInfo info =
        engine::TypeInfo::make<Shop<T>, PopupBase>("Shop", &reflect);
    return info;
  }
  const engine::TypeInfo& type() const override { return staticType(); }
  static void reflect(engine::TypeBuilder<Shop>& t) {
    t.field("m_ItemTemplate", &Shop::m_ItemTemplate)
        .field("m_Block", &Shop::m_Block)
        .field("m_ItemBlock", &Shop::m_ItemBlock)
        .field("m_Branches", &Shop::m_Branches);
  }

  // Prepares the tabs for this customer (every tab closed, then the first one opened) and opens.
  virtual void Open(ICustomer* customer) {
    updateBranches(customer);
    Open();
  }

  // Opens for the customer already set; without one it logs and stays as it is.
  void Open() override {
    if (!m_Customer) {
      engine::logError("There is not set customer!");
      return;
    }
    gameObject()->setActive(true);
    engine::RectTransform* block = m_Block.get();
    if (!block) return;
    engine::Tweens::killTweensOf(&block->transform());
    engine::UiTweens::anchorPosY(*block, 0.0f, 1.0f);
  }

  // Clears the customer and slides the panel out; the slide always plays.
  void Close(bool /*closeInstantly*/) override {
    m_Customer = nullptr;
    engine::RectTransform* block = m_Block.get();
    if (!block) {
      gameObject()->setActive(false);
      return;
    }
    engine::Tweens::killTweensOf(&block->transform());
    engine::Ref<engine::GameObject> self(gameObject());
    engine::UiTweens::anchorPosY(*block, -700.0f, 1.0f).onComplete([self] {
      if (engine::GameObject* o = self.get()) o->setActive(false);
    });
  }

  ICustomer* customer() const { return m_Customer; }
  Branch* selectedBranch() const { return m_SelectedBranch.get(); }
  const std::vector<engine::Ref<Branch>>& branches() const { return m_Branches; }
  engine::RectTransform* block() const { return m_Block.get(); }

 protected:
  virtual std::vector<T> GetPurchasables() = 0;

  void setRefs() override {
    PopupBase::setRefs();
    using Extensions::FindingChildExtension;
    if (!m_Block)
      m_Block = FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(), "Group");
    if (!m_ItemBlock)
      m_ItemBlock = FindingChildExtension::FindDeepChild<engine::RectTransform>(&transform(),
                                                                                "HorizontalBlock");
    if (m_Branches.empty())
      for (Branch* b : gameObject()->template getComponentsInChildren<Branch>(true))
        m_Branches.emplace_back(b);
  }

  void onEnable() override {
    for (const auto& ref : m_Branches)
      if (Branch* b = ref.get()) b->onOpen.add(this, &Shop::openBranch);
  }
  void onDisable() override {
    for (const auto& ref : m_Branches)
      if (Branch* b = ref.get()) b->onOpen.remove(this, &Shop::openBranch);
  }

  engine::Ref<Item<T>> m_ItemTemplate;
  engine::Ref<engine::RectTransform> m_Block;
  engine::Ref<engine::RectTransform> m_ItemBlock;
  std::vector<engine::Ref<Branch>> m_Branches;
  ICustomer* m_Customer = nullptr;
  engine::Ref<Branch> m_SelectedBranch;

 private:
  void updateBranches(ICustomer* customer) {
    m_Customer = customer;
    Branch* first = nullptr;
    for (const auto& ref : m_Branches) {
      Branch* b = ref.get();
      if (!b) continue;
      b->SetCustomer(customer);
      b->Close();
      if (!first) first = b;
    }
    if (first) openBranch(first);
  }

  void openBranch(Branch* branch) {
    if (Branch* selected = m_SelectedBranch.get()) selected->Close();
    m_SelectedBranch = branch;
    if (branch) branch->Open();
  }
};

}  // namespace game
