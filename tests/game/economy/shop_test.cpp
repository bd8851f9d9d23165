// The shop framework with one small concrete shop, item, purchasable and customer, made here
// only to prove the framework.
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "game/ui/shop.h"
#include "tests/game/economy/economy_fixture.h"

using namespace game;

namespace {

using economytest::Json;
using engine::LogLevel;

// Type and icon are the same for every hat, so price is the one value a test varies. It has to be
// set before the hat is passed to Setup.
struct Hat : IPurchasable {
  int price = 0;
  game::PurchasableType PurchasableType() const override { return game::PurchasableType::Default; }
  int PurchasablePrice() const override { return price; }
  engine::SpritePtr Icon() const override { return engine::Sprite::builtin("builtin:arrow"); }
};

// Counts the calls to purchase(), so a test can tell a completed purchase from a tap that was
// turned down.
class HatItem : public Item<Hat> {
  ENGINE_COMPONENT(HatItem, Item<Hat>)
 public:
  int purchases = 0;

 protected:
  void purchase() override { ++purchases; }
};
ENGINE_TYPE(HatItem, "HatItem") {}

// Offers no purchasables of its own; the items get their hats from buildShop, which calls Setup on
// each one directly.
class HatShop : public Shop<Hat> {
  ENGINE_COMPONENT(HatShop, Shop<Hat>)
 protected:
  std::vector<Hat> GetPurchasables() override { return {}; }
};
ENGINE_TYPE(HatShop, "HatShop") {}

// Holds a plain pointer to a wallet it does not own. Left null, it stands for a customer without a
// wallet, which the subscription test relies on.
struct Buyer : ICustomer {
  game::CollectableWallet* wallet = nullptr;
  game::CollectableWallet* CollectableWallet() const override { return wallet; }
};

class ShopTest : public economytest::EconomyTest {
 protected:
  // The scene text in buildShop names HatItem and HatShop as component types, so both are
  // registered here before a test can load it.
  void SetUp() override {
    EconomyTest::SetUp();
    engine::addTypes<HatItem, HatShop>();
  }
  static Json item(const std::string& name) {
    return {{"name", name},
            {"components",
             {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}), {{"type", "HatItem"}}}},
            {"children",
             {{{"name", "Button"},
               {"components", {stretch(), {{"type", "Image"}}, {{"type", "Button"}}}},
               {"children",
                {{{"name", "Icon"}, {"components", {stretch(), {{"type", "Image"}}}}},
                 {{"name", "Price"}, {"components", {stretch(), {{"type", "Text"}}}}}}}}}}};
  }
  // The Branch component refers to its items by full scene path, not by pointer. "A" becomes
  // ShopCanvas/Shop/Group/HorizontalBlock/A, so renaming or moving an object in buildShop means
  // changing the prefix here too.
  static Json branch(const std::string& name, const std::vector<std::string>& items) {
    Json list = Json::array();
    for (const auto& i : items) list.push_back("ShopCanvas/Shop/Group/HorizontalBlock/" + i);
    return {{"name", name},
            {"components",
             {stretch(),
              {{"type", "Image"}},
              {{"type", "Button"}},
              {{"type", "Branch"}, {"m_Items", list}}}},
            {"children",
             {{{"name", "Focus"}, {"components", {stretch()}}},
              {{"name", "Title"}, {"components", {stretch(), {{"type", "Text"}}}}}}}};
  }

  // The HUD wallet of the fixture, and beside it a shop with two tabs: "Hats" with three items,
  // "Caps" with one.
  void buildShop() {
    // These two sprites are the ones active() and passive() compare with: white for an item the
    // customer can afford, ring for one he cannot. The text colours mark the open and the closed
    // tab in the same way.
    configure(
        animation(),
        {{"Popup",
          {{"Shop",
            {{"ShopButton", {{"Active", "builtin:white"}, {"Passive", "builtin:ring"}}},
             {"BranchTextColor", {{"Active", {1, 1, 1, 1}}, {"Passive", {0.5, 0.5, 0.5, 1}}}}}}}}});
    build();
    Json shop = {{"name", "Shop"},
                 {"active", false},
                 {"components", {stretch(), {{"type", "HatShop"}}}},
                 {"children",
                  {{{"name", "Group"},
                    {"components", {stretch(), {{"type", "CanvasGroup"}}}},
                    {"children",
                     {branch("Hats", {"A", "B", "C"}),
                      branch("Caps", {"D"}),
                      {{"name", "HorizontalBlock"},
                       {"components", {stretch()}},
                       {"children", {item("A"), item("B"), item("C"), item("D")}}}}}}}}};
    Json scene = {{"assets", Json::array()},
                  {"objects",
                   {{{"name", "ShopCanvas"},
                     {"components", {stretch(), {{"type", "Canvas"}}}},
                     {"children", {shop}}}}}};
    content("shop.json", scene.dump());
    std::string error;
    ASSERT_TRUE(engine::Content::loadScene("shop.json", &error)) << error;
    // The shop is loaded inactive, so the search is told to include inactive objects; at(0) would
    // throw if it found none.
    m_TheShop = engine::World::instance().findObjectsOfType<HatShop>(true).at(0);
    // Branches come in the order they were declared under Group, so index 0 is Hats, the tab that
    // Open is expected to select.
    m_Hats = m_TheShop->branches().at(0).get();
    m_Caps = m_TheShop->branches().at(1).get();
    for (const char* n : {"A", "B", "C", "D"})
      m_Items.push_back(
          Extensions::FindingChildExtension::FindDeepChild<HatItem>(&m_TheShop->transform(), n));
    // Prices go by position: A costs 10, B 50 and C 1500, all on the Hats tab, and D on the Caps
    // tab is free. The array needs one entry for each name in the loop above.
    const int prices[] = {10, 50, 1500, 0};
    for (size_t i = 0; i < m_Items.size(); ++i) {
      Hat h;
      h.price = prices[i];
      m_Items[i]->Setup(h);
    }
    m_Buyer.wallet = wallet;
  }
  // Compares sprite handles, which works because asking for the same built-in name gives the same
  // sprite again.
  bool passive(HatItem* i) {
    return i->background()->sprite() == engine::Sprite::builtin("builtin:ring");
  }
  bool active(HatItem* i) {
    return i->background()->sprite() == engine::Sprite::builtin("builtin:white");
  }
  // Raises the click event directly, so no pointer input or hit test is involved and even a
  // passive item receives the tap. Refusing it is left to the item.
  void tap(HatItem* i) { i->button()->onClick.raise(); }
  void tap(Branch* b) { b->button()->onClick.raise(); }

  HatShop* m_TheShop = nullptr;
  Branch *m_Hats = nullptr, *m_Caps = nullptr;
  std::vector<HatItem*> m_Items;
  Buyer m_Buyer;
};

// The shop is never opened here, so the label and icon are already in place after Setup. The price
// appears as the plain integer, "1500 $", and not in the shortened "1.5k" form the wallet label
// uses.
TEST_F(ShopTest, ItemsShowTheirPriceAndIcon) {
  buildShop();
  EXPECT_EQ(m_Items[2]->textDisplay()->text(), "1500 $");
  EXPECT_EQ(m_Items[3]->textDisplay()->text(), "0 $");
  EXPECT_EQ(m_Items[0]->Icon()->sprite(), engine::Sprite::builtin("builtin:arrow"));
}

TEST_F(ShopTest, OpeningWithACustomerShowsTheFirstTabOpenWhateverWasOpenBefore) {
  buildShop();
  m_TheShop->Open(&m_Buyer);
  EXPECT_TRUE(m_TheShop->gameObject()->activeSelf());
  EXPECT_TRUE(m_Hats->IsOpen());
  EXPECT_FALSE(m_Caps->IsOpen());
  EXPECT_TRUE(m_Hats->focus()->activeSelf());
  EXPECT_FALSE(m_Caps->focus()->activeSelf());
  EXPECT_EQ(m_Hats->textDisplay()->color(), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(m_Caps->textDisplay()->color(), glm::vec4(0.5, 0.5, 0.5, 1));
  // Leaves the second tab open, so that the next Open has something to reset. It is called without
  // a Close in between and must still return to Hats.
  tap(m_Caps);
  EXPECT_TRUE(m_Caps->IsOpen());
  EXPECT_FALSE(m_Hats->IsOpen());
  EXPECT_FALSE(m_Items[0]->gameObject()->activeSelf());
  m_TheShop->Open(&m_Buyer);
  EXPECT_TRUE(m_Hats->IsOpen());
  EXPECT_FALSE(m_Caps->IsOpen());
  EXPECT_EQ(m_TheShop->selectedBranch(), m_Hats);
}

TEST_F(ShopTest, TappingTheOpenTabDoesNothingAndAnotherTabClosesTheOpenOneFirst) {
  buildShop();
  m_TheShop->Open(&m_Buyer);
  int opens = 0;
  // Added after Open, so the opening that Open itself performs is not counted. The token is
  // removed at the end because the lambda refers to a local counter.
  auto token = m_Hats->onOpen.add([&](Branch*) { ++opens; });
  tap(m_Hats);
  EXPECT_EQ(opens, 0);
  EXPECT_TRUE(m_Hats->IsOpen());
  tap(m_Caps);
  EXPECT_FALSE(m_Hats->IsOpen());
  EXPECT_TRUE(m_Caps->IsOpen());
  EXPECT_EQ(m_TheShop->selectedBranch(), m_Caps);
  tap(m_Hats);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(m_Hats->IsOpen());
  m_Hats->onOpen.remove(token);
}

TEST_F(ShopTest, AffordabilityFollowsTheAmountAndAPurchasePaysFirst) {
  buildShop();
  // With 60 coins A (10) and B (50) are affordable and C (1500) is not.
  wallet->Add(60, false);
  m_TheShop->Open(&m_Buyer);
  EXPECT_TRUE(active(m_Items[0]));
  EXPECT_TRUE(active(m_Items[1]));
  EXPECT_TRUE(passive(m_Items[2]));
  tap(m_Items[2]);  // unaffordable: nothing at all
  EXPECT_EQ(m_Items[2]->purchases, 0);
  EXPECT_EQ(wallet->Amount(), 60);
  // Paying 10 from 60 leaves 50, exactly the price of B. Buying B then leaves 0, and both items
  // have to turn passive without the shop being reopened.
  tap(m_Items[0]);
  EXPECT_EQ(m_Items[0]->purchases, 1);
  EXPECT_EQ(wallet->Amount(), 50);
  EXPECT_TRUE(active(m_Items[1]));  // exactly the price is enough
  tap(m_Items[1]);
  EXPECT_EQ(wallet->Amount(), 0);
  // Every visible item now above the amount shows passive, refreshed by the wallet's change.
  EXPECT_TRUE(passive(m_Items[0]));
  EXPECT_TRUE(passive(m_Items[1]));
  wallet->Add(2000, false);
  EXPECT_TRUE(active(m_Items[2]));
  // A price of 0 is always affordable: it pays 0 and buys.
  tap(m_Caps);
  // Used here to empty the wallet: taking the full 2000 leaves 0, so the free item is checked
  // against an amount of 0. The Caps tab is opened first because D belongs to it.
  wallet->CanRemove(wallet->Amount());
  EXPECT_TRUE(active(m_Items[3]));
  tap(m_Items[3]);
  EXPECT_EQ(m_Items[3]->purchases, 1);
}

// The purchase runs only once the wallet has taken the price: a price the wallet seems to
// afford but cannot take (a negative price on a full wallet) buys nothing.
TEST_F(ShopTest, APaymentTheWalletRefusesBuysNothing) {
  buildShop();
  Hat odd;
  odd.price = -5;
  m_Items[0]->Setup(odd);
  // Written straight to the store before Open, so the items see the full amount when they are
  // shown. The price of -5 is below it and the item looks affordable, but taking it would leave
  // INT_MAX + 5, which does not fit an int, so the wallet refuses.
  engine::Prefs::setInt("Coin", INT_MAX);
  m_TheShop->Open(&m_Buyer);
  EXPECT_TRUE(active(m_Items[0]));
  tap(m_Items[0]);
  EXPECT_EQ(m_Items[0]->purchases, 0);
  EXPECT_EQ(wallet->Amount(), INT_MAX);
}

TEST_F(ShopTest, AnItemListensToTheWalletItSubscribedToAndWithoutOneIgnoresTaps) {
  buildShop();
  // A second wallet, a copy of the first, for a second customer.
  engine::GameObject* copy =
      engine::World::instance().instantiate(*wallet->gameObject(), wallet->transform().parent());
  auto* other = copy->getComponent<CollectableWallet>();
  ASSERT_TRUE(other && other != wallet);
  // The wallets may already have listeners of their own, so the counts below are measured from
  // these starting sizes.
  const size_t baseMine = wallet->onValueChanged.size(), baseOther = other->onValueChanged.size();
  m_TheShop->Open(&m_Buyer);
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine + 3);  // the three open items
  Buyer second;
  second.wallet = other;
  m_Items[0]->SetCustomer(&second);  // active: the subscription moves
  EXPECT_EQ(m_Items[0]->subscribedWallet(), other);
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine + 2);
  EXPECT_EQ(other->onValueChanged.size(), baseOther + 1);
  // Switching an item off has to drop its subscription, otherwise the wallet would go on notifying
  // a hidden item.
  m_Items[0]->gameObject()->setActive(false);
  EXPECT_EQ(other->onValueChanged.size(), baseOther);

  Buyer nobody;
  // A customer with a null wallet still ends the old subscription. The first wallet's count has
  // gone from three items to two when A moved, and now to one, leaving only C.
  m_Items[1]->SetCustomer(&nobody);
  EXPECT_TRUE(passive(m_Items[1]));
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine + 1);
  tap(m_Items[1]);
  EXPECT_EQ(m_Items[1]->purchases, 0);
  // A null customer is treated like one without a wallet: the last subscription goes, the item
  // turns passive and the tap buys nothing.
  m_Items[2]->SetCustomer(nullptr);
  tap(m_Items[2]);
  EXPECT_TRUE(passive(m_Items[2]));
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine);
}

TEST_F(ShopTest, OpeningWithoutACustomerComplainsAndClosingSlidesOut) {
  buildShop();
  m_TheShop->Open();
  EXPECT_EQ(logTexts(LogLevel::Error), std::vector<std::string>{"There is not set customer!"});
  EXPECT_FALSE(m_TheShop->gameObject()->activeSelf());
  // Moves the block away from its open position so that the slide has a distance to cover. Opening
  // has to end at y = 0 and closing at y = -700.
  m_TheShop->block()->setAnchoredPosition({0, -700});
  m_TheShop->Open(&m_Buyer);
  seconds(1.05);
  EXPECT_NEAR(m_TheShop->block()->anchoredPosition().y, 0.0f, 1e-3f);
  m_TheShop->Close(true);  // instantly or not, the slide plays
  // The customer is dropped as soon as Close is called, while the shop is still sliding and
  // active. The object is switched off only when the slide is over: still on after 0.5 seconds,
  // off after 1.1.
  EXPECT_EQ(m_TheShop->customer(), nullptr);
  seconds(0.5);
  EXPECT_TRUE(m_TheShop->gameObject()->activeSelf());
  seconds(0.6);
  EXPECT_FALSE(m_TheShop->gameObject()->activeSelf());
  EXPECT_NEAR(m_TheShop->block()->anchoredPosition().y, -700.0f, 1e-3f);
  // Clears the first complaint, so the comparison below sees just the one from this second
  // attempt.
  m_Logs.clear();
  m_TheShop->Open();  // the customer went with the close
  EXPECT_EQ(logTexts(LogLevel::Error), std::vector<std::string>{"There is not set customer!"});
}

}  // namespace
