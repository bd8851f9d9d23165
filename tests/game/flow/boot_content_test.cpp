// The boot reads the content once: a missing configuration is logged at every lookup, as the
// lookup asks, but the content folder is never listed or read again.
#include <gtest/gtest.h>

#include "engine/content/content_index.h"
#include "tests/game/game_fixture.h"

namespace {

class BootContentTest : public gametest::GameTest {};

TEST_F(BootContentTest, AMissingConfigurationNeverSendsTheGameBackToTheDisk) {
  std::filesystem::remove_all(contentDir);
  std::filesystem::copy(GRIPDUNK_CONTENT_DIR, contentDir, std::filesystem::copy_options::recursive);
  const std::string config = gametest::slurp(contentDir / "config.json");
  std::filesystem::remove(contentDir / "config.json");
  engine::ContentIndex::reset();
  const int builds = engine::ContentIndex::builds();

  game::BootOptions options;
  options.contentDir = contentDir.string();
  ASSERT_TRUE(game::boot(options));
  frames(60);
  // The configuration turning up later is not noticed: nothing looks for it on disk any more.
  gametest::spit(contentDir / "config.json", config);
  frames(60);
  EXPECT_EQ(engine::ContentIndex::builds(), builds + 1);
  const std::string missing =
      "[SingletonDataAsset] Something is wrong. Can't find the object - GameConfig. Make sure it's on the Resources folder.";
  int count = 0;
  for (const auto& l : logs) count += l.level == engine::LogLevel::Error && l.text == missing;
  EXPECT_GT(count, 1);
  EXPECT_TRUE(engine::ContentIndex::filesOfType("GameConfig").empty());
}

}  // namespace
