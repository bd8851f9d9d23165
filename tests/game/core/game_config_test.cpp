/*
 * Guards the game's configuration on three sides: the content file against the reflected record
 * types, the loaded values against the expected numbers, and the ways of getting at the
 * configuration at run time. The names in the file and in the records are both turned into sets
 * and compared level by level. Instance looks for a loaded asset, asks the resources loader if
 * there is none, and logs what goes wrong, while current falls back to the built-in defaults. The
 * content root, the loader and the world's assets are shared state, so the tests that change them
 * depend on where they start.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/game_config.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

// Reads the names from the record's reflection table, so a field that is not registered there
// doesn't count. A set makes the comparison independent of declaration order.
template <typename T>
std::set<std::string> fieldNames() {
  std::set<std::string> out;
  for (const auto& f : engine::RecordFields<T>::get()) out.insert(f.name);
  return out;
}

// Takes a JSON object and lists only its top level, which is why nested records need their own
// comparison. An iterator over an array would throw on key().
std::set<std::string> keys(const nlohmann::json& j) {
  std::set<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.insert(it.key());
  return out;
}

class GameConfigTest : public gametest::GameTest {};

// Sets are compared for equality, so the test fails both for a field the file leaves out and for a
// key no record knows, such as a misspelt one. A new nested record needs a line of its own here,
// since its parent's check sees only its name.
TEST_F(GameConfigTest, ContentConfigNamesEveryRecordAndField) {
  const auto j =
      nlohmann::json::parse(gametest::slurp(std::string(GRIPDUNK_CONTENT_DIR) + "/config.json"));
  std::set<std::string> top = fieldNames<GameConfig>();
  // The type key tells the loader which class to create. It is not a field of the record, so it is
  // added by hand.
  top.insert("type");
  EXPECT_EQ(keys(j), top);
  EXPECT_EQ(keys(j["Input"]), fieldNames<InputVariablesEditor>());
  EXPECT_EQ(keys(j["Input"]["Joystick"]),
            fieldNames<GameConfigBase::InputVariablesEditorBase::JoystickData>());
  EXPECT_EQ(keys(j["Audio"]), fieldNames<AudioVariablesEditor>());
  EXPECT_EQ(keys(j["CollectableData"]), fieldNames<CollectableVariablesEditor>());
  EXPECT_EQ(keys(j["Popup"]), fieldNames<PopupVariablesEditor>());
  EXPECT_EQ(keys(j["Popup"]["SettingsIconColor"]), fieldNames<PopupVariablesEditor::ColorData>());
  EXPECT_EQ(keys(j["Popup"]["Shop"]), fieldNames<PopupVariablesEditor::ShopData>());
  EXPECT_EQ(keys(j["Popup"]["Shop"]["ShopButton"]),
            fieldNames<PopupVariablesEditor::ShopData::ShopButtonData>());
  EXPECT_EQ(keys(j["Popup"]["Shop"]["BranchTextColor"]),
            fieldNames<PopupVariablesEditor::ColorData>());
  EXPECT_EQ(keys(j["GamePlay"]), fieldNames<GameplayVariablesEditor>());
  EXPECT_EQ(keys(j["GamePlay"]["Climbing"]), fieldNames<GameplayVariablesEditor::ClimbingData>());
  EXPECT_EQ(keys(j["GamePlay"]["Climbing"]["Limb"]),
            fieldNames<GameplayVariablesEditor::ClimbingData::LimbData>());
  EXPECT_EQ(keys(j["GamePlay"]["Climbing"]["OffsetRange"]), fieldNames<FloatRange>());
  EXPECT_EQ(keys(j["GamePlay"]["InputData"]), fieldNames<GameplayVariablesEditor::InputHandData>());
  EXPECT_EQ(keys(j["GamePlay"]["Grabbing"]), fieldNames<GameplayVariablesEditor::GrabbingData>());
  EXPECT_EQ(keys(j["GamePlay"]["Grabbing"]["ColorData"]),
            fieldNames<GameplayVariablesEditor::GrabbingData::ColorBallData>());
  EXPECT_EQ(keys(j["GamePlay"]["Enemy"]), fieldNames<GameplayVariablesEditor::EnemyData>());
  EXPECT_EQ(keys(j["GamePlay"]["Enemy"]["StickingTimeRange"]), fieldNames<DataRange<float>>());
}

// The content's values are the defaults wherever the defaults are tuning; colours, sounds, the
// grab search radius and the opponent's hold timer are the content's own.
TEST_F(GameConfigTest, ContentConfigLoadsWithTheDefaults) {
  auto config = engine::Content::load<GameConfig>("config.json");
  // Stops the test here if loading failed, because the next line dereferences the pointer.
  ASSERT_TRUE(config);
  const GameConfig& c = *config;
  const GameConfig& d = GameConfig::defaults();
  // Compared with the defaults first and then with literal numbers, so a change made to both alike
  // is still noticed.
  EXPECT_EQ(c.Input.DragSensitivity, d.Input.DragSensitivity);
  EXPECT_EQ(d.Input.DragSensitivity, glm::vec2(1, 1));
  EXPECT_EQ(c.Input.IsUseJoystick, false);
  EXPECT_EQ(c.Input.CalculateMultiTouch, false);
  EXPECT_EQ(c.Input.Joystick.IsShowVisuals, false);
  EXPECT_EQ(c.Input.Joystick.IsStatic, false);
  EXPECT_EQ(c.Input.Joystick.IsResetDirection, false);
  EXPECT_FLOAT_EQ(c.Input.Joystick.Radius, 120);
  EXPECT_FLOAT_EQ(c.Input.Joystick.HandleRadiusMultiplier, 0.25f);
  EXPECT_FLOAT_EQ(c.Popup.m_FadeInTime, 0.5f);
  EXPECT_FLOAT_EQ(c.Popup.m_FadeOutTime, 0.3f);
  const auto& cl = c.GamePlay.Climbing;
  // The setting is a bit mask, not a layer number: bit 8 alone is set, which is 256.
  EXPECT_EQ(cl.PlayerArm, 1u << 8);  // the figures' hands sit on layer 8
  EXPECT_EQ(cl.Limb.ArmJointAnchor, glm::vec3(0, 0.006f, 0));
  EXPECT_FLOAT_EQ(cl.Limb.Spring, 4000);
  EXPECT_FLOAT_EQ(cl.Limb.Damper, 0.3f);
  EXPECT_FALSE(cl.Limb.AutoConfigureConnectedAnchor);
  EXPECT_FLOAT_EQ(cl.Force, 20);
  EXPECT_FLOAT_EQ(cl.OffsetForce, 30);
  EXPECT_FLOAT_EQ(cl.OffsetRange.Min(), 0);
  EXPECT_FLOAT_EQ(cl.OffsetRange.Max(), 17);
  const auto& in = c.GamePlay.InputData;
  EXPECT_FLOAT_EQ(in.DragMultiplier, 2.5f);
  EXPECT_FLOAT_EQ(in.HandForce, 500);
  EXPECT_FLOAT_EQ(in.HandMovingRadius, 3);
  const auto& g = c.GamePlay.Grabbing;
  EXPECT_FLOAT_EQ(g.Spring, 100000);
  EXPECT_FLOAT_EQ(g.Damper, 100);
  EXPECT_FLOAT_EQ(g.MaxDistance, 0.002f);
  EXPECT_FLOAT_EQ(g.MinDistance, 0.001f);
  EXPECT_FLOAT_EQ(g.Tolerance, 0.01f);
  EXPECT_FALSE(g.AutoConfigureConnectedAnchor);
  EXPECT_EQ(g.Anchor, glm::vec3(0, 0.009f, 0));
  EXPECT_EQ(g.ConnectedAnchor, glm::vec3(0, 0.5f, 0));
  // The same numbers are what a fresh record holds.
  EXPECT_EQ(d.GamePlay.Grabbing.ConnectedAnchor, g.ConnectedAnchor);
  EXPECT_FLOAT_EQ(d.GamePlay.Climbing.OffsetRange.Max(), 17);
  // These clips are the content's own choice, so the test asks only that each one is set, not
  // which it is.
  for (const SoundClip* clip :
       {&c.Audio.UiButtonDefaultSound, &c.Audio.DefaultSoundtrack, &c.Audio.StickSound,
        &c.Audio.CriticalDamageSound, &c.Audio.TakeBallSound, &c.Audio.WhistleSound,
        &c.Audio.ScoreSound, &c.Audio.MissSound})
    EXPECT_TRUE(*clip);
  // The hold times may be tuned freely, so only their order is checked.
  EXPECT_LE(c.GamePlay.Enemy.StickingTimeRange.Min(), c.GamePlay.Enemy.StickingTimeRange.Max());
}

TEST_F(GameConfigTest, LookupReportsMissingAndDuplicateAssetsAndTriesAgainUntilFound) {
  // Points the content at the fixture's own directory, where the test writes the files it needs.
  engine::Content::setRoot(m_ContentDir.string());
  int loads = 0;
  // This loader only counts its calls and loads nothing, so the lookup still finds no asset after
  // asking it.
  AssetResources::setLoader([&](const std::string& type) {
    EXPECT_EQ(type, "GameConfig");
    ++loads;
  });
  const std::string missing =
      "[SingletonDataAsset] Something is wrong. Can't find the object - GameConfig. Make sure it's "
      "on the Resources folder.";
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  // A failed lookup is not remembered: the second call asks the loader again and logs again, which
  // gives two loads and two errors.
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  EXPECT_EQ(logTexts(LogLevel::Error), (std::vector<std::string>{missing, missing}));
  EXPECT_EQ(loads, 2);

  // The resources store is asked only when nothing is loaded.
  content("a.json", R"({"type": "GameConfig", "Popup": {"m_FadeInTime": 2}})");
  content("b.json", R"({"type": "GameConfig"})");
  AssetResources::setLoader([&](const std::string&) {
    ++loads;
    engine::Content::loadDataAsset("a.json");
    engine::Content::loadDataAsset("b.json");
  });
  m_Logs.clear();
  // The third load brings in both files. The one loaded first wins, and the duplicate is reported
  // as an error without making the lookup fail.
  GameConfig* first = GameConfig::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->Popup.m_FadeInTime, 2);
  EXPECT_EQ(logTexts(LogLevel::Error),
            std::vector<std::string>{"[SingletonDataAsset] You have more than 1 object of type - "
                                     "GameConfig. Choosing first."});
  // Now an asset is loaded, so the same pointer comes back with no further load and no second
  // warning: the log stays at one line and the loads at 3.
  EXPECT_EQ(GameConfig::Instance(), first);
  EXPECT_EQ(m_Logs.size(), 1u);
  EXPECT_EQ(loads, 3);
  // The loader captures the local counter by reference, so it must not outlive this test.
  AssetResources::setLoader(nullptr);
}

// What the readers get: the loaded asset, the defaults while none is loaded or once it is
// dropped, never a dangling pointer to the dropped one.
TEST_F(GameConfigTest, ReadersGetTheLoadedAssetElseTheDefaults) {
  engine::World& world = engine::World::instance();
  // Addresses are compared, not values, to show which object the readers really get.
  EXPECT_EQ(&GameConfig::current(), &GameConfig::defaults());
  auto config = std::make_shared<GameConfig>();
  config->Popup.m_FadeInTime = 2;
  world.addAsset(config);
  EXPECT_EQ(&GameConfig::current(), config.get());
  EXPECT_FLOAT_EQ(GameConfig::current().Popup.m_FadeInTime, 2);
  // The local shared pointer keeps the asset alive after the world drops it. Readers must go back
  // to the defaults all the same, so the fade time falls from 2 to 0.5.
  world.clearAssets();
  EXPECT_EQ(&GameConfig::current(), &GameConfig::defaults());
  EXPECT_FLOAT_EQ(GameConfig::current().Popup.m_FadeInTime, 0.5f);
}

}  // namespace
