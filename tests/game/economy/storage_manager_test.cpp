/*
 * Checks how StorageManager keeps toggles, coins and opened seedbeds in Prefs. The tests write
 * through one side and read through the other, so both the stored keys and the accessors are
 * pinned down. They also fix when listeners are told: on every toggle write, and for coins before
 * the new amount is stored.
 */
#include <gtest/gtest.h>

#include "game/economy/prefs_bool.h"
#include "game/economy/storage_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class StorageTest : public gametest::GameTest {
 protected:
  // Builds the manager on first use and returns the same one afterwards, so a test can fill Prefs
  // before it exists. The saver is added to the object before references are resolved, and the
  // object joins the scene last.
  StorageManager& storage() {
    if (!m_Storage) {
      engine::GameObject* o = engine::GameObject::createTemplate("StorageManager");
      o->addComponent<JsonSaver>();
      m_Storage = o->addComponent<StorageManager>();
      m_Storage->resolveReferences();
      engine::World::instance().adoptIntoScene({o});
    }
    return *m_Storage;
  }
  StorageManager* m_Storage = nullptr;
};

TEST_F(StorageTest, AFreshStoreReadsEveryToggleOnAndNoCoins) {
  EXPECT_TRUE(storage().Vibration().IsOn());
  EXPECT_TRUE(storage().Sound().IsOn());
  EXPECT_TRUE(storage().Music().IsOn());
  EXPECT_EQ(storage().GetCollectable(eCollectable::Coin), 0);
  EXPECT_FALSE(storage().IsOpen("seedbed"));
  EXPECT_FLOAT_EQ(storage().Sound().Value(), 0.5f);
  EXPECT_FLOAT_EQ(storage().Music().Value(), 0.5f);
  EXPECT_NE(storage().Saver(), nullptr);
  EXPECT_FALSE(engine::Prefs::hasKey("Vibration"));  // reading writes nothing
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(StorageTest, OnlyAStoredOneReadsAsOn) {
  // The test is for exactly 1, not for any non-zero value: 2 and -1 both read as off.
  for (int stored : {1, 0, 2, -1}) {
    engine::Prefs::setInt("Sound", stored);
    EXPECT_EQ(storage().Sound().IsOn(), stored == 1) << stored;
    EXPECT_EQ(Extensions::PrefsBool::GetBool("Sound", false), stored == 1);
  }
  EXPECT_FLOAT_EQ(storage().Sound().Value(), 0.5f);  // fixed whatever the toggle
}

TEST_F(StorageTest, EveryToggleWriteStoresAndNotifiesEvenWithoutAChange) {
  int changes = 0;
  auto token = storage().Music().onValueChanged.add([&] { ++changes; });
  // The toggle already reads as on because nothing is stored, yet the write still notifies and
  // stores 1. The default of -1 in the check below would show up if the key had not been written.
  storage().Music().setIsOn(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(engine::Prefs::getInt("Music", -1), 1);
  storage().Music().setIsOn(!storage().Music().IsOn());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(engine::Prefs::getInt("Music", -1), 0);
  storage().Music().onValueChanged.remove(token);
  storage().SaveSeedbed("seedbed");
  EXPECT_TRUE(storage().IsOpen("seedbed"));
}

TEST_F(StorageTest, CoinListenersHearBeforeTheWriteAndAmountsAreNotClamped) {
  int seen = -1;
  // The listener reads the amount from inside the event. While 12 is being set it still gets 7, so
  // code that needs the new amount cannot read it back there. The event is static and outlives
  // this test's locals, hence the removal below.
  auto token = StorageManager::onCoinsAmountChanged.add([&] { seen = storage().CoinsAmount(); });
  storage().SetCollectable(eCollectable::Coin, 7);
  storage().setCoinsAmount(12);
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(storage().CoinsAmount(), 12);
  StorageManager::onCoinsAmountChanged.remove(token);
  storage().SetCollectable(eCollectable::Coin, -5);
  EXPECT_EQ(storage().GetCollectable(eCollectable::Coin), -5);
  EXPECT_EQ(engine::Prefs::getInt("Coin"), -5);
}

}  // namespace
