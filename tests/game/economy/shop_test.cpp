// The shop framework with one small concrete shop, item, purchasable and customer, made here
// only to prove the framework.
#include <gtest/gtest.h>

#include "game/economy/shop.h"
#include "tests/game/economy/economy_fixture.h"
#include "engine/core/reflect.h"

namespace {

using engine::LogLevel;
using economytest::Json;

// The price is a plain field that each test sets, and it may be negative or zero; the type and
// icon are fixed, so price is the one thing that varies between hats.
struct Hat : IPurchasable {
  int price = 0;
  ::PurchasableType PurchasableType() const override { return ::PurchasableType::Default; }
  int PurchasablePrice() const override { return price; }
  engine::SpritePtr Icon() const override { return engine::Sprite::builtin("builtin:arrow"); }
};

// Counts purchases instead of granting anything, so a test can tell a purchase that ran from a
// payment that merely changed the wallet.
class HatItem : public Item<Hat> {
  ENGINE_COMPONENT(HatItem, Item<Hat>)
 public:
  int purchases = 0;

 protected:
  void purchase() override { ++purchases; }
};
ENGINE_REGISTER(HatItem, "HatItem") {}

class HatShop : public Shop<Hat> {
  ENGINE_COMPONENT(HatShop, Shop<Hat>)
 protected:
  // Offers nothing, so no item is filled from the shop itself; buildShop calls Setup on each item
  // with its own price instead.
  std::vector<Hat> GetPurchasables() override { return {}; }
};
ENGINE_REGISTER(HatShop, "HatShop") {}

// The wallet starts as null, so a Buyer left as it is stands for a customer who has no wallet,
// which is a different case from having no customer at all.
struct Buyer : ICustomer {
  ::CollectableWallet* wallet = nullptr;
  ::CollectableWallet* CollectableWallet() const override { return wallet; }
};

class ShopTest : public economytest::EconomyTest {
 protected:
  // The name does double duty: it ends the path that branch() writes into m_Items, and buildShop
  // finds the item again by it. Names must therefore be unique within the shop.
  static Json item(const std::string& name) {
    return {{"name", name},
            {"components", {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}), {{"type", "HatItem"}}}},
            {"children",
             {{{"name", "Button"},
               {"components", {stretch(), {{"type", "Image"}}, {{"type", "Button"}}}},
               {"children",
                {{{"name", "Icon"}, {"components", {stretch(), {{"type", "Image"}}}}},
                 {{"name", "Price"}, {"components", {stretch(), {{"type", "Text"}}}}}}}}}}};
  }
  static Json branch(const std::string& name, const std::vector<std::string>& items) {
    Json list = Json::array();
    // The path spells out the hierarchy that buildShop creates, from the scene's root object down,
    // so renaming or moving a node there means changing this prefix too.
    for (const auto& i : items) list.push_back("ShopCanvas/Shop/Group/HorizontalBlock/" + i);
    return {{"name", name},
            {"components", {stretch(), {{"type", "Image"}}, {{"type", "Button"}}, {{"type", "Branch"}, {"m_Items", list}}}},
            {"children",
             {{{"name", "Focus"}, {"components", {stretch()}}}, {{"name", "Title"}, {"components", {stretch(), {{"type", "Text"}}}}}}}};
  }

  // The HUD wallet of the fixture, and beside it a shop with two tabs: "Hats" with three items,
  // "Caps" with one.
  void buildShop() {
    // These extra keys are merged beside the coin-animation entry. The white and ring sprites are
    // the ones active() and passive() compare against, and the two text colors are checked on the
    // tab titles.
    configure(animation(),
              {{"Popup",
                {{"Shop",
                  {{"ShopButton", {{"Active", "builtin:white"}, {"Passive", "builtin:ring"}}},
                   {"BranchTextColor", {{"Active", {1, 1, 1, 1}}, {"Passive", {0.5, 0.5, 0.5, 1}}}}}}}}});
    build();
    // The shop begins inactive so that the tests can see Open switch it on; this is also why the
    // search below has to include inactive objects.
    Json shop = {
        {"name", "Shop"},
        {"active", false},
        {"components", {stretch(), {{"type", "HatShop"}}}},
        {"children",
         {{{"name", "Group"},
           {"components", {stretch(), {{"type", "CanvasGroup"}}}},
           {"children",
            {branch("Hats", {"A", "B", "C"}), branch("Caps", {"D"}),
             {{"name", "HorizontalBlock"}, {"components", {stretch()}}, {"children", {item("A"), item("B"), item("C"), item("D")}}}}}}}}};
    Json scene = {{"assets", Json::array()}, {"objects", {{{"name", "ShopCanvas"}, {"components", {stretch(), {{"type", "Canvas"}}}}, {"children", {shop}}}}}};
    content("shop.json", scene.dump());
    std::string error;
    ASSERT_TRUE(engine::Content::loadScene("shop.json", &error)) << error;
    // at() throws when the shop or a branch was not found, so a broken scene stops here and not at
    // a later null pointer.
    theShop = engine::World::instance().findObjectsOfType<HatShop>(true).at(0);
    hats = theShop->Branches().at(0).get();
    caps = theShop->Branches().at(1).get();
    for (const char* n : {"A", "B", "C", "D"})
      items.push_back(Extensions::FindingChildExtension::FindDeepChild<HatItem>(&theShop->transform(), n));
    // In the order A, B, C, D. With 60 coins the first two are affordable and the third is not; D
    // costs nothing and sits alone in the second tab.
    const int prices[] = {10, 50, 1500, 0};
    for (size_t i = 0; i < items.size(); ++i) {
      Hat h;
      h.price = prices[i];
      items[i]->Setup(h);
    }
    buyer.wallet = wallet;
  }
  // Affordability is read from the background sprite, the same sign a player sees. The comparison
  // relies on builtin() giving an equal pointer for the same name.
  bool passive(HatItem* i) { return i->Background()->sprite() == engine::Sprite::builtin("builtin:ring"); }
  bool active(HatItem* i) { return i->Background()->sprite() == engine::Sprite::builtin("builtin:white"); }
  // Raises the click event directly with no pointer input, so a tap reaches the item's own logic
  // even when it shows passive.
  void tap(HatItem* i) { i->Button()->onClick.raise(); }
  void tap(Branch* b) { b->Button()->onClick.raise(); }

  HatShop* theShop = nullptr;
  Branch *hats = nullptr, *caps = nullptr;
  std::vector<HatItem*> items;
  Buyer buyer;
};

TEST_F(ShopTest, ItemsShowTheirPriceAndIcon) {
  buildShop();
  // The price is written out in full: 1500 gives "1500 $", not a shortened "1.5k $".
  EXPECT_EQ(items[2]->TextDisplay()->text(), "1500 $");
  EXPECT_EQ(items[3]->TextDisplay()->text(), "0 $");
  EXPECT_EQ(items[0]->Icon()->sprite(), engine::Sprite::builtin("builtin:arrow"));
}

TEST_F(ShopTest, OpeningWithACustomerShowsTheFirstTabOpenWhateverWasOpenBefore) {
  buildShop();
  theShop->Open(&buyer);
  EXPECT_TRUE(theShop->gameObject()->activeSelf());
  EXPECT_TRUE(hats->IsOpen());
  EXPECT_FALSE(caps->IsOpen());
  EXPECT_TRUE(hats->Focus()->activeSelf());
  EXPECT_FALSE(caps->Focus()->activeSelf());
  EXPECT_EQ(hats->TextDisplay()->color(), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(caps->TextDisplay()->color(), glm::vec4(0.5, 0.5, 0.5, 1));
  tap(caps);
  EXPECT_TRUE(caps->IsOpen());
  EXPECT_FALSE(hats->IsOpen());
  // Closing a tab also switches its items off, which is what later ends their wallet
  // subscriptions.
  EXPECT_FALSE(items[0]->gameObject()->activeSelf());
  // Opened again without a Close in between, while the second tab is showing; the first tab must
  // still win.
  theShop->Open(&buyer);
  EXPECT_TRUE(hats->IsOpen());
  EXPECT_FALSE(caps->IsOpen());
  EXPECT_EQ(theShop->SelectedBranch(), hats);
}

TEST_F(ShopTest, TappingTheOpenTabDoesNothingAndAnotherTabClosesTheOpenOneFirst) {
  buildShop();
  theShop->Open(&buyer);
  int opens = 0;
  // Added after Open, so the opening of the first tab is not counted and the single open expected
  // at the end comes from the last tap.
  auto token = hats->onOpen.add([&](Branch*) { ++opens; });
  tap(hats);
  EXPECT_EQ(opens, 0);
  EXPECT_TRUE(hats->IsOpen());
  tap(caps);
  EXPECT_FALSE(hats->IsOpen());
  EXPECT_TRUE(caps->IsOpen());
  EXPECT_EQ(theShop->SelectedBranch(), caps);
  tap(hats);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(hats->IsOpen());
  // The listener captures a local by reference, so it is removed before that local goes out of
  // scope.
  hats->onOpen.remove(token);
}

// Follows one balance: 60 coins, minus 10 for A leaves 50, minus 50 for B leaves 0, then 2000 more
// puts C at 1500 within reach.
TEST_F(ShopTest, AffordabilityFollowsTheAmountAndAPurchasePaysFirst) {
  buildShop();
  wallet->Add(60, false);
  theShop->Open(&buyer);
  EXPECT_TRUE(active(items[0]));
  EXPECT_TRUE(active(items[1]));
  EXPECT_TRUE(passive(items[2]));
  tap(items[2]);  // unaffordable: nothing at all
  EXPECT_EQ(items[2]->purchases, 0);
  EXPECT_EQ(wallet->Amount(), 60);
  tap(items[0]);
  EXPECT_EQ(items[0]->purchases, 1);
  EXPECT_EQ(wallet->Amount(), 50);
  EXPECT_TRUE(active(items[1]));  // exactly the price is enough
  tap(items[1]);
  EXPECT_EQ(wallet->Amount(), 0);
  // Every visible item now above the amount shows passive, refreshed by the wallet's change.
  EXPECT_TRUE(passive(items[0]));
  EXPECT_TRUE(passive(items[1]));
  wallet->Add(2000, false);
  EXPECT_TRUE(active(items[2]));
  // A price of 0 is always affordable: it pays 0 and buys.
  tap(caps);
  wallet->CanRemove(wallet->Amount());
  EXPECT_TRUE(active(items[3]));
  tap(items[3]);
  EXPECT_EQ(items[3]->purchases, 1);
}

// The purchase runs only once the wallet has taken the price: a price the wallet seems to
// afford but cannot take (a negative price on a full wallet) buys nothing.
TEST_F(ShopTest, APaymentTheWalletRefusesBuysNothing) {
  buildShop();
  Hat odd;
  // Any balance is at least -5, so the item looks affordable; but taking -5 would mean adding 5,
  // which does not fit above INT_MAX.
  odd.price = -5;
  items[0]->Setup(odd);
  // Written straight to the store instead of through the wallet; the wallet's Amount() reads the
  // same number back at the end.
  engine::Prefs::setInt("Coin", INT_MAX);
  theShop->Open(&buyer);
  EXPECT_TRUE(active(items[0]));
  tap(items[0]);
  EXPECT_EQ(items[0]->purchases, 0);
  EXPECT_EQ(wallet->Amount(), INT_MAX);
}

TEST_F(ShopTest, AnItemListensToTheWalletItSubscribedToAndWithoutOneIgnoresTaps) {
  buildShop();
  // A second wallet, a copy of the first, for a second customer.
  engine::GameObject* copy = engine::World::instance().instantiate(*wallet->gameObject(), wallet->transform().parent());
  auto* other = copy->getComponent<CollectableWallet>();
  ASSERT_TRUE(other && other != wallet);
  // Other listeners may already be attached, so the checks compare against these starting counts
  // and not against zero. They must be taken before Open, which adds the items' subscriptions.
  const size_t baseMine = wallet->onValueChanged.size(), baseOther = other->onValueChanged.size();
  theShop->Open(&buyer);
  // Only A, B and C count here, since D belongs to the closed tab.
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine + 3);  // the three open items
  Buyer second;
  second.wallet = other;
  items[0]->SetCustomer(&second);  // active: the subscription moves
  EXPECT_EQ(items[0]->SubscribedWallet(), other);
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine + 2);
  EXPECT_EQ(other->onValueChanged.size(), baseOther + 1);
  // Switching an item off drops its subscription, so the second wallet is back at its starting
  // count.
  items[0]->gameObject()->setActive(false);
  EXPECT_EQ(other->onValueChanged.size(), baseOther);

  Buyer nobody;
  // A customer without a wallet still replaces the old one: B leaves the first wallet, taking it
  // from two extra listeners to one.
  items[1]->SetCustomer(&nobody);
  EXPECT_TRUE(passive(items[1]));
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine + 1);
  tap(items[1]);
  EXPECT_EQ(items[1]->purchases, 0);
  // No customer at all must behave like a customer without a wallet; this removes the last extra
  // listener.
  items[2]->SetCustomer(nullptr);
  tap(items[2]);
  EXPECT_TRUE(passive(items[2]));
  EXPECT_EQ(wallet->onValueChanged.size(), baseMine);
}

TEST_F(ShopTest, OpeningWithoutACustomerComplainsAndClosingSlidesOut) {
  buildShop();
  theShop->Open();
  EXPECT_EQ(logTexts(LogLevel::Error), std::vector<std::string>{"There is not set customer!"});
  EXPECT_FALSE(theShop->gameObject()->activeSelf());
  // Set before opening, because this is the place the block slides in from and must return to when
  // the shop closes.
  theShop->Block()->setAnchoredPosition({0, -700});
  theShop->Open(&buyer);
  seconds(1.05);
  EXPECT_NEAR(theShop->Block()->anchoredPosition().y, 0.0f, 1e-3f);
  theShop->Close(true);  // instantly or not, the slide plays
  // The customer is dropped as soon as Close is called, while the shop object stays active until
  // the slide ends, between 0.5 s and 1.1 s later.
  EXPECT_EQ(theShop->Customer(), nullptr);
  seconds(0.5);
  EXPECT_TRUE(theShop->gameObject()->activeSelf());
  seconds(0.6);
  EXPECT_FALSE(theShop->gameObject()->activeSelf());
  EXPECT_NEAR(theShop->Block()->anchoredPosition().y, -700.0f, 1e-3f);
  logs.clear();
  theShop->Open();  // the customer went with the close
  EXPECT_EQ(logTexts(LogLevel::Error), std::vector<std::string>{"There is not set customer!"});
}

}  // namespace
