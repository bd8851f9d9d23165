// Each level wears a colour theme chosen by its number: neighbouring levels never look alike,
// through the catalogue and past its end, where the templates come at random.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/render/mesh_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/presentation/level_look.h"
#include "game/presentation/look_paint.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class LevelLookTest : public gametest::GameTest {
 protected:
  Level* current() const { return LevelManager::Instance()->CurrentLevel(); }
  // Reads scene.json independently of the running game and counts the m_Levels of the first
  // LevelManager component found. Without one it gives 0, which the caller's check for more than 1
  // turns into a failure.
  static int catalogueSize() {
    const auto scene = nlohmann::json::parse(
        gametest::slurp(std::filesystem::path(GRIPDUNK_CONTENT_DIR) / "scene.json"));
    for (const auto& o : scene["objects"])
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "LevelManager") return static_cast<int>(c["m_Levels"].size());
    return 0;
  }
  // The colours the level's dressing shows, slot by slot (the unshaded pieces).
  std::map<std::string, glm::vec4> dressing(Level& level) {
    // Keyed by slot, so several pieces of one slot leave a single entry and the map's size counts
    // distinct slots. Pieces with another shade are left out because their colour is the theme's
    // multiplied by that shade.
    std::map<std::string, glm::vec4> out;
    for (LookPaint* p : level.gameObject()->getComponentsInChildren<LookPaint>(true))
      if (p->shade() == 1.0f)
        out[p->slot()] = p->gameObject()->getComponent<engine::MeshRenderer>()->colour();
    return out;
  }
};

TEST_F(LevelLookTest, NeighbouringLevelsWearDifferentThemesAlsoPastTheCatalogue) {
  engine::Prefs::setInt("LevelSaving", 1);
  loadGameScene();
  frames(2);
  LevelLook* look = engine::World::instance().findObjectsOfType<LevelLook>().front();
  ASSERT_GE(look->themes().size(), 2u);
  const int catalogue = catalogueSize();
  ASSERT_GT(catalogue, 1);
  std::map<std::string, glm::vec4> before;
  std::string beforeName;
  for (int n = 1; n <= catalogue + 4; ++n) {  // the last four are random picks
    // The number has to be stored before LoadLevel, since the theme checked below is the one for
    // n.
    engine::Prefs::setInt("LevelSaving", n);
    GameManager::Instance()->LoadLevel();
    seconds(0.5);
    Level* level = current();
    ASSERT_TRUE(level) << "level " << n;
    SCOPED_TRACE("level " + std::to_string(n) + " (" + level->gameObject()->name() + ")");
    EXPECT_EQ(look->currentTheme(), look->themeIndex(n));
    const auto now = dressing(*level);
    ASSERT_EQ(now.size(), 6u) << "panel, grout, side, floor, hall and trim are all painted";
    // Every painted piece shows its theme's colour at its shade.
    const LevelLook::Theme& theme = look->themes()[static_cast<size_t>(look->currentTheme())];
    for (LookPaint* p : level->gameObject()->getComponentsInChildren<LookPaint>(true)) {
      // The product is clamped per channel and alpha is fixed at 1: a channel of 0.5 at shade 0.8
      // gives 0.4, while 0.9 at shade 1.2 stops at 1.
      const glm::vec4 want =
          glm::vec4(glm::clamp(glm::vec3(*theme.slot(p->slot())) * p->shade(), 0.0f, 1.0f), 1.0f);
      const glm::vec4 got = p->gameObject()->getComponent<engine::MeshRenderer>()->colour();
      ASSERT_LT(glm::distance(got, want), 1e-4f) << p->gameObject()->name();
    }
    // The first level has no neighbour to compare with. Panel and hall must both change; the other
    // slots may repeat a colour from one level to the next.
    if (!before.empty()) {
      EXPECT_NE(now.at("panel"), before.at("panel")) << "same wall as " << beforeName;
      EXPECT_NE(now.at("hall"), before.at("hall")) << "same hall as " << beforeName;
    }
    before = now;
    beforeName = level->gameObject()->name();
  }
  EXPECT_TRUE(logTexts(engine::LogLevel::Warning).empty());
}

TEST_F(LevelLookTest, ThemesFollowTheLevelNumberAndCycle) {
  engine::Prefs::setInt("LevelSaving", 1);
  loadGameScene();
  LevelLook* look = engine::World::instance().findObjectsOfType<LevelLook>().front();
  const int n = static_cast<int>(look->themes().size());
  // The cases expect index 1 for level 2, which needs at least two themes.
  ASSERT_GE(n, 2);
  // From level 1 up the index is (level - 1) % n: with 5 themes, level 5 gives 4 and level 6 gives
  // 0 again. Zero and negative numbers must give 0, as a plain remainder could be negative and
  // unfit as an index. INT_MAX checks that the sum does not overflow.
  const std::pair<int, int> cases[] = {
      {1, 0}, {2, 1}, {n, n - 1}, {n + 1, 0}, {0, 0}, {-7, 0}, {INT_MAX, (INT_MAX - 1) % n}};
  for (auto [level, index] : cases) EXPECT_EQ(look->themeIndex(level), index) << "level " << level;
}

}  // namespace
