// The game's own HUD wallet and coin-animation asset, as the content ships them.
#include <gtest/gtest.h>

#include "game/core/collectable_animation_data.h"
#include "tests/game/economy/economy_fixture.h"

using namespace game;

namespace {

// Adds nothing to the fixture; the tests load the game scene instead of building a wallet from
// test settings.
class WalletContentTest : public economytest::EconomyTest {};

TEST_F(WalletContentTest, TheSceneHasACoinWalletWithPreBuiltCoinImagesOutsideItsVisual) {
  loadGameScene();
  frames(1);
  CollectableWallet* coin = CollectableManager::Instance()->GetWallet(eCollectable::Coin);
  ASSERT_TRUE(coin);
  // Stops the test here if a part is missing, since the lines below dereference all four.
  ASSERT_TRUE(coin->visual() && coin->targetTransform() && coin->amountDisplay() && coin->sender());
  EXPECT_EQ(coin->targetTransform()->gameObject()->name(), "Icon");
  EXPECT_TRUE(coin->targetTransform()->transform().isChildOf(&coin->visual()->transform()));
  EXPECT_TRUE(coin->amountDisplay()->transform().isChildOf(&coin->visual()->transform()));
  // The flying coins belong to the sender. Were it under the visual, hiding the wallet on a loss
  // would switch off coins still in flight, which the end of this test checks as well.
  EXPECT_FALSE(coin->sender()->transform().isChildOf(&coin->visual()->transform()));
  // The images as addVisuals makes them: inactive children in order, the icon's sprite, m_Size.
  const auto& parts = coin->sender()->visualParts();
  ASSERT_EQ(parts.size(), 10u);
  const engine::SpritePtr icon =
      coin->targetTransform()->gameObject()->getComponent<engine::Image>()->sprite();
  ASSERT_TRUE(icon);
  for (size_t i = 0; i < parts.size(); ++i) {
    CollectableVisualPart* p = parts[i].get();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->gameObject()->name(), "Visual (" + std::to_string(i) + ")");
    EXPECT_EQ(p->transform().parent(), &coin->sender()->transform());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->gameObject()->getComponent<engine::Image>()->sprite(), icon);
    EXPECT_EQ(p->uiRect()->sizeDelta(), glm::vec2(52, 52));
  }
  // Hiding the wallet hides its visual only.
  GameManager::onLevelFailed.raise();
  EXPECT_FALSE(coin->visual()->activeInHierarchy());
  EXPECT_TRUE(coin->sender()->gameObject()->activeInHierarchy());
}

TEST_F(WalletContentTest, TheAnimationAssetReleasesEveryCoinBeforeTheFirstLands) {
  loadGameScene();
  const CollectableAnimationData* data = CollectableAnimationData::fromConfig();
  ASSERT_TRUE(data);
  const auto& s = data->SendingAnimationData();
  // Adds up the 9 pauses between 10 coins, each scaled by the curve at i / 10, so at 0.0 up to
  // 0.8. The 9 and the 10 follow from the ten images checked in the test above and have to change
  // with them.
  float release = 0;
  for (int i = 0; i < 9; ++i)
    release += s.DelayBetween * s.DelayCurve.evaluate(static_cast<float>(i) / 10.0f);
  // The quickest possible flight: the fixed stage times plus the smallest random delay. If the
  // total release time stays below it, the last coin has left before the first one is done,
  // whatever the random delays turn out to be.
  const float shortest = s.FirstStage().Time + s.SecondStage().Time + s.RandomRange().Min +
                         s.ThirdStage().Time + s.FinalStage().PunchTime + s.FinalStage().ScaleTime;
  EXPECT_GT(release, 0.0f);
  EXPECT_LT(release, shortest);
  EXPECT_GT(s.Radius(), 0.0f);
  EXPECT_GT(data->WalletAnimationData().AmountAnimation.Time, 0.0f);
  EXPECT_GT(data->WalletAnimationData().IconAnimation.Vibration, 0);
  // The shop buttons come from the sprite tool.
  const GameConfig* config = GameConfig::Instance();
  ASSERT_TRUE(config->Popup.Shop.ShopButton.Active && config->Popup.Shop.ShopButton.Passive);
  // With the same sprite for both states, an item the player cannot afford would look like one he
  // can.
  EXPECT_NE(config->Popup.Shop.ShopButton.Active, config->Popup.Shop.ShopButton.Passive);
}

}  // namespace
