#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/prefs.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

std::vector<std::string>& hooks() {
  static std::vector<std::string> h;
  return h;
}

class Witness : public Component {
  ENGINE_COMPONENT(Witness, Component)
 protected:
  // Runs while the engine goes down: everything it touches must still stand.
  void onDestroy() override {
    Prefs::setInt("DestroyedWith", Input::getMouseButton(0) ? 1 : 0);
    Tweens::delayedCall(1.0f, [] {});
    RaycastHit hit;
    Physics::raycast({0, 0, 0}, {0, 1, 0}, hit);
    Audio::mixer();
    hooks().push_back("destroyed " + gameObject()->name());
  }
};
ENGINE_TYPE(Witness, "Witness") {}

TEST(EngineTest, MadeAndDroppedItSetsUpAndTakesDownEverything) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("gd_engine_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  hooks().clear();
  int firstDraw = 0;
  Ref<GameObject> fromFirst;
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

    fromFirst = GameObject::create("a");
    fromFirst->addComponent<Witness>();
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
  // Dropped: the hooks ran while every part still stood, and nothing is left running.
  EXPECT_EQ(hooks(), std::vector<std::string>{"destroyed a"});
  EXPECT_EQ(Engine::current(), nullptr);
  EXPECT_EQ(EngineParts::current(), nullptr);
  EXPECT_FALSE(fromFirst);

  // The same settings give the same run from a clean state: the prefs written before (by the
  // destroy hook too) are on disk, the world, input and display are new.
  {
    EngineSettings settings;
    settings.dataDir = (dir / "data").string();
    settings.seed = 42;
    Engine e(settings);
    EXPECT_EQ(Random::range(0, 1 << 30), firstDraw);
    EXPECT_EQ(Prefs::getInt("Kept"), 3);
    EXPECT_EQ(Prefs::getInt("DestroyedWith"), 1);
    EXPECT_FLOAT_EQ(Display::dpi(), 160);
    // Beside the executable, through the build tree's share/gripdunk link.
    EXPECT_TRUE(std::filesystem::equivalent(Content::root(), GRIPDUNK_CONTENT_DIR))
        << Content::root();
    EXPECT_TRUE(World::instance().roots().empty());
    EXPECT_FALSE(Input::getMouseButton(0));
    // A handle kept from the first engine never finds the new engine's object in its slot.
    GameObject* fresh = GameObject::create("b");
    EXPECT_EQ(fresh->id().index, fromFirst.id().index);
    EXPECT_FALSE(fromFirst);
    EXPECT_EQ(fromFirst.get(), nullptr);
  }
  std::filesystem::remove_all(dir);
}

TEST(EngineTest, AnObjectThatOutlivesItsEngineLeavesTheNextEngineAlone) {
  std::unique_ptr<Witness> stray;
  {
    testsupport::ScopedEngine first;
    stray = std::make_unique<Witness>();  // never in the world
  }
  testsupport::ScopedEngine second;
  GameObject* fresh = GameObject::create("fresh");
  const Ref<GameObject> ref(fresh);
  stray.reset();  // its slot number is the fresh object's now
  EXPECT_EQ(ref.get(), fresh);
  EXPECT_EQ(World::instance().findObject("fresh"), fresh);
}

TEST(EngineDeathTest, AFacadeUsedWithNoEngineStopsWithAMessage) {
  ASSERT_EQ(Engine::current(), nullptr);
  EXPECT_DEATH(World::instance(), "no engine is running to serve the world");
  EXPECT_DEATH(Prefs::getInt("x"), "no engine is running to serve the preferences");
  // Handles need no engine to read empty.
  EXPECT_EQ(Object::lookup(ObjectId{1, 1}), nullptr);
}

}  // namespace
