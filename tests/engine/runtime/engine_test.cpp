#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/prefs.h"

using namespace engine;

namespace {

std::vector<std::string>& hooks() {
  static std::vector<std::string> h;
  return h;
}

class Witness : public Component {
  ENGINE_COMPONENT(Witness, Component)
 protected:
  void onDestroy() override { hooks().push_back("destroyed " + gameObject()->name()); }
};
ENGINE_REGISTER(Witness, "Witness") {}

TEST(EngineTest, MadeAndDroppedItSetsUpAndTakesDownEverything) {
  const auto dir = std::filesystem::temp_directory_path() / ("gd_engine_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  hooks().clear();
  const std::string defaultContent = Content::root();
  int firstDraw = 0;
  {
    EngineSettings settings;
    settings.dataDir = (dir / "data").string();
    settings.contentDir = (dir / "content").string();
    settings.seed = 42;
    settings.dpi = 320;
    settings.screenWidth = 1080;
    settings.screenHeight = 1920;
    Engine e(settings);
    EXPECT_EQ(Engine::current(), &e);
    EXPECT_EQ(DataDir::path(), dir / "data");
    EXPECT_EQ(Content::root(), (dir / "content").string());
    EXPECT_FLOAT_EQ(Display::dpi(), 320);
    EXPECT_EQ(Display::width(), 1080);
    firstDraw = Random::range(0, 1 << 30);
    Prefs::setInt("Kept", 3);

    GameObject::create("a")->addComponent<Witness>();
    Input::sink().pointerDown({5, 5}, 0);
    e.frame(1.0f / 60);
    EXPECT_TRUE(Input::getMouseButton(0));

    // A second engine is refused and changes nothing.
    {
      EngineSettings other;
      other.dataDir = (dir / "other").string();
      Engine second(other);
      EXPECT_FALSE(second.live());
      EXPECT_EQ(Engine::current(), &e);
    }
    EXPECT_EQ(DataDir::path(), dir / "data");
    EXPECT_EQ(World::instance().roots().size(), 1u);
  }
  // Dropped: hooks ran, the world is empty, the roots are back to their defaults.
  EXPECT_EQ(hooks(), std::vector<std::string>{"destroyed a"});
  EXPECT_EQ(Engine::current(), nullptr);
  EXPECT_TRUE(World::instance().roots().empty());
  EXPECT_EQ(Content::root(), defaultContent);
  EXPECT_FALSE(Input::getMouseButton(0));

  // The same settings give the same run, and the prefs written before are there.
  {
    EngineSettings settings;
    settings.dataDir = (dir / "data").string();
    settings.seed = 42;
    Engine e(settings);
    EXPECT_EQ(Random::range(0, 1 << 30), firstDraw);
    EXPECT_EQ(Prefs::getInt("Kept"), 3);
    EXPECT_FLOAT_EQ(Display::dpi(), 160);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
