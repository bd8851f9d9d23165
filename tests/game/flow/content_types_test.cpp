// Every file of the game's content loads: each component and data asset type it names is among
// those its module lists, with the fields the file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/json_text.h"
#include "tests/game/game_fixture.h"

namespace {

class ContentTypesTest : public gametest::GameTest {};

TEST_F(ContentTypesTest, EveryContentFileLoads) {
  const std::filesystem::path root = GRIPDUNK_CONTENT_DIR;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json")
      files.push_back(std::filesystem::relative(e.path(), root).string());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 10u);

  engine::Content::setRoot(root.string());
  int templates = 0, assets = 0, scenes = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    nlohmann::json json;
    std::string error;
    ASSERT_TRUE(engine::JsonText::parse(gametest::slurp(root / file), json, error)) << error;
    if (json.contains("objects")) {
      // The boot scene, loaded as the game boots it (its data assets with it).
      game::BootOptions options;
      options.contentDir = root.string();
      options.scene = file;
      EXPECT_TRUE(game::boot(options)) << (m_Logs.empty() ? "" : m_Logs.back().text);
      ++scenes;
    } else if (json.contains("type")) {
      EXPECT_NO_THROW(engine::Content::loadDataAsset(file));
      ++assets;
    } else {
      EXPECT_NO_THROW(engine::Content::loadTemplate(file));
      ++templates;
    }
  }
  EXPECT_EQ(scenes, 1);
  EXPECT_GT(assets, 0);
  EXPECT_GT(templates, 0);
}

}  // namespace
