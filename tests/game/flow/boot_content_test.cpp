// The boot reads the configuration once: damaged, it stops the boot; missing, every lookup logs
// as the lookup asks, but nothing goes back to the disk for it.
#include <gtest/gtest.h>

#include "game/core/game_config.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class BootContentTest : public gametest::GameTest {
 protected:
  // The game's content, copied so a test can change it.
  std::string copyContent() {
    std::filesystem::remove_all(m_ContentDir);
    std::filesystem::copy(GRIPDUNK_CONTENT_DIR, m_ContentDir,
                          std::filesystem::copy_options::recursive);
    return gametest::slurp(m_ContentDir / "config.json");
  }
  bool boot() {
    game::BootOptions options;
    options.contentDir = m_ContentDir.string();
    return game::boot(options);
  }
};

TEST_F(BootContentTest, AMissingConfigurationNeverSendsTheGameBackToTheDisk) {
  const std::string config = copyContent();
  std::filesystem::remove(m_ContentDir / "config.json");
  ASSERT_TRUE(boot());
  frames(60);
  // The file turning up later is not noticed: nothing looks for it on disk any more.
  gametest::spit(m_ContentDir / "config.json", config);
  frames(60);
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  const std::string missing =
      "[SingletonDataAsset] Something is wrong. Can't find the object - GameConfig. Make sure it's "
      "on the Resources folder.";
  int lookups = 0, fileErrors = 0;
  for (const auto& l : m_Logs) {
    lookups += l.level == engine::LogLevel::Error && l.text == missing;
    fileErrors += l.text.find("config.json: cannot read the file") != std::string::npos;
  }
  EXPECT_GT(lookups, 1);
  EXPECT_EQ(fileErrors, 1);  // said once
}

TEST_F(BootContentTest, ADamagedConfigurationStopsTheBoot) {
  const std::string config = copyContent();
  std::string damaged = config;
  damaged.replace(damaged.find("\"m_FadeOutTime\": 0.3"), 20, "\"m_FadeOutTime\": [0.3]");
  gametest::spit(m_ContentDir / "config.json", damaged);
  EXPECT_FALSE(boot());
  EXPECT_TRUE(logged(engine::LogLevel::Error,
                     "config.json: Popup.m_FadeOutTime: expected a number, found array"))
      << (m_Logs.empty() ? "" : m_Logs.back().text);
}

}  // namespace
