/*
 * Checks how JSON templates and scenes turn into engine objects, and which message a bad one
 * yields. The fixture points the content root at a temporary directory; a test writes its files
 * there and loads them by relative name. Holder, Tuning and Settings are the reflected types those
 * files fill. Results are read back through World and Physics, failures through ContentError, an
 * error string or a log sink. The last test leaves files aside and compares asset generations over
 * three engines in a row.
 */
#include "engine/content/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A plain record, not a component: it sits inside Holder, and reflect() names the JSON keys of the
// nested "tuning" object.
struct Tuning {
  float speed = 1;
  std::vector<int> steps;
  static void reflect(RecordBuilder<Tuning>& t) {
    t.field("speed", &Tuning::speed).field("steps", &Tuning::steps);
  }
};

class Holder : public Component {
  ENGINE_COMPONENT(Holder, Component)
 public:
  int count = 0;
  glm::vec3 offset{0};
  glm::vec4 colour{1};
  Ref<Transform> target;
  std::vector<Ref<Holder>> others;
  Tuning tuning;
  Ref<GameObject> firstChild;  // set by resolveReferences
  // A childless object, such as B in the scene test, leaves firstChild empty; the count is checked
  // so that child(0) is asked for only when it exists.
  void resolveReferences() override {
    if (transform().childCount() > 0) firstChild = transform().child(0)->gameObject();
  }
};
// These strings are the keys a "Holder" entry may use in JSON. A key outside the list is an error,
// as "cuont" shows below, so renaming one here breaks the files and the expected messages.
ENGINE_TYPE(Holder, "Holder") {
  t.field("count", &Holder::count)
      .field("offset", &Holder::offset)
      .field("colour", &Holder::colour)
      .field("target", &Holder::target)
      .field("others", &Holder::others)
      .field("tuning", &Holder::tuning)
      .field("firstChild", &Holder::firstChild);
}

// A data asset: a file picks it with "type": "Settings", the name given to addAssetType. A key
// left out keeps its default, as the title does in the resource test.
struct Settings : Asset {
  int volume = 0;
  std::string title;
  static void reflect(RecordBuilder<Settings>& t) {
    t.field("volume", &Settings::volume).field("title", &Settings::title);
  }
};

class ContentTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    addTypes<Holder>();
    addAssetType<Settings>("Settings");
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process share the name, which works because TearDown removes the directory.
    m_Dir = std::filesystem::temp_directory_path() / ("gd_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    Content::setRoot(m_Dir.string());
  }
  void TearDown() override {
    std::filesystem::remove_all(m_Dir);
    EngineTest::TearDown();
  }
  // Replaces a file that is already there, which the tables of bad cases rely on. The stream is a
  // temporary, so the text is flushed and closed before the caller goes on to load it.
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((m_Dir / rel).parent_path());
    std::ofstream(m_Dir / rel) << text;
  }
  std::filesystem::path m_Dir;
};

TEST_F(ContentTest, TemplatesResolvePathsNestedTemplatesAndRecords) {
  // This file is pulled into figure.json below, so one load covers both a template and a template
  // nested in it.
  write("hand.json", R"({"name": "Hand", "components": [{"type": "Holder", "count": 7}],
                        "children": [{"name": "Point", "position": [0, 1, 0]}]})");
  write("figure.json", R"({
    "name": "Figure", "rotation": [0, 90, 0],
    "components": [{"type": "Holder", "count": 2, "offset": [1, 2, 3], "colour": "#ff8000",
                    "target": "Arm/Hand/Point", "others": ["Arm/Hand", ""],
                    "tuning": {"speed": 2.5, "steps": [1, 2]}}],
    "children": [{"name": "Arm", "children": [{"template": "hand.json", "position": [4, 0, 0]}]}]})");
  GameObject* t = Content::loadTemplate("figure.json");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Content::loadTemplate("figure.json"), t);  // cached
  // The cached template stays outside the live world; only its copies take part.
  EXPECT_FALSE(t->isLive());

  GameObject* copy = World::instance().instantiate(*t);
  auto* h = copy->getComponent<Holder>();
  EXPECT_EQ(h->count, 2);
  EXPECT_EQ(h->offset, glm::vec3(1, 2, 3));
  // The green byte of "#ff8000" is 0x80, which is 128, so the channel becomes 128/255, about
  // 0.502.
  EXPECT_NEAR(h->colour.y, 128.0f / 255, 1e-6);
  EXPECT_EQ(h->tuning.speed, 2.5f);
  EXPECT_EQ(h->tuning.steps, (std::vector<int>{1, 2}));
  GameObject* hand = copy->transform().find("Arm")->find("Hand")->gameObject();
  // The path runs through Arm into the nested template. It must end at the copy's own Point, not
  // the template's: instantiate redirects references that lead inside what it clones.
  EXPECT_EQ(h->target.get(), hand->transform().find("Point"));
  ASSERT_EQ(h->others.size(), 2u);
  // The path names an object, but the field is a Ref to Holder, so the loader picks that component
  // on Hand.
  EXPECT_EQ(h->others[0].get(), hand->getComponent<Holder>());
  EXPECT_EQ(h->others[1].get(), h);
  EXPECT_EQ(hand->getComponent<Holder>()->count, 7);
  // The position stands beside the "template" key in figure.json, so the outer file places the
  // nested root, while count 7 still comes from hand.json.
  EXPECT_EQ(hand->transform().localPosition(), glm::vec3(4, 0, 0));
  EXPECT_EQ(h->firstChild.get(), copy->transform().find("Arm")->gameObject());
}

TEST_F(ContentTest, BadContentNamesFileAndPath) {
  struct Case {
    const char* text;
    // Only a part of the message, looked up with find(), so the parser may add its own detail
    // after "malformed JSON".
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "A", )", "bad.json: malformed JSON"},
      {R"({"components": [{"type": "Nope"}]})",
       "bad.json: components[0].type: unknown component type \"Nope\""},
      {R"({"components": [{"type": "Holder", "cuont": 1}]})",
       "bad.json: components[0].cuont: unknown field of Holder"},
      {R"({"components": [{"type": "Holder", "count": "three"}]})",
       "bad.json: components[0].count: expected an integer, found string"},
      {R"({"components": [{"type": "Holder", "offset": [1, 2]}]})",
       "bad.json: components[0].offset: expected 3 numbers"},
      {R"({"children": [{}, {"components": [{"type": "Holder", "target": "Missing"}]}]})",
       "bad.json: children[1].components[0].target: no object at path \"Missing\""},
      {R"({"components": [{"type": "Holder", "others": ["Arm"]}], "children": [{"name": "Arm"}]})",
       "bad.json: components[0].others[0]: object \"Arm\" has no Holder"},
      {R"({"children": [{"template": "none.json"}]})",
       "bad.json: children[0].template: in template \"none.json\": none.json: cannot read the "
       "file"},
      {R"({"colour": 1})", "bad.json: colour: unknown key"},
  };
  for (const Case& c : cases) {
    write("bad.json", c.text);
    // Every case reuses the name bad.json, so the cache is emptied to keep one case from answering
    // for the next.
    Content::clearCache();
    try {
      Content::loadTemplate("bad.json");
      // Reached only when the load did not throw, which is itself the failure.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Content::loadTemplate("missing.json"), ContentError);
}

TEST_F(ContentTest, SceneLoadsAssetsAndCrossRootReferencesOrNothing) {
  write("settings.json", R"({"type": "Settings", "volume": 3, "title": "hi"})");
  // A refers to B, which comes later in the list, so references can be resolved only once all the
  // root objects exist.
  write("scene.json", R"({"assets": ["settings.json"], "objects": [
      {"name": "A", "components": [{"type": "Holder", "others": ["B"]}]},
      {"name": "B", "components": [{"type": "Holder"}]}]})");
  ASSERT_TRUE(Content::loadScene("scene.json"));
  ASSERT_EQ(World::instance().roots().size(), 2u);
  auto* a = World::instance().roots()[0]->getComponent<Holder>();
  EXPECT_EQ(a->others[0].get(), World::instance().roots()[1]->getComponent<Holder>());
  EXPECT_TRUE(a->isActiveAndEnabled());
  auto found = World::instance().findAssetsOfType<Settings>();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->volume, 3);

  // C is valid and D is not, since 1.5 is no integer. A loader that added objects as it read them
  // would leave C behind, and the root count below would be 3.
  write(
      "broken.json",
      R"({"objects": [{"name": "C"}, {"name": "D", "components": [{"type": "Holder", "count": 1.5}]}]})");
  std::vector<std::string> errors;
  // setSink returns the previous sink. It is put back right after the load, because this lambda
  // refers to a local vector.
  auto old = Log::setSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  std::string error;
  EXPECT_FALSE(Content::loadScene("broken.json", &error));
  Log::setSink(old);
  EXPECT_EQ(World::instance().roots().size(), 2u);  // nothing half-added
  EXPECT_NE(error.find("broken.json: objects[1].components[0].count"), std::string::npos) << error;
  // The failure is logged once, with the same text the caller gets in its error string.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], error);
}

// The scene's physics settings: the named layer pairs pass through each other from the load on;
// a scene that fails to load changes nothing.
TEST_F(ContentTest, ASceneSetsWhichLayersPassThroughEachOther) {
  // The first pair is valid and the second is not, so the check on 3 and 4 shows that no pair is
  // applied before the whole list has passed.
  write("bad.json", R"({"physics": {"ignoreLayerCollisions": [[3, 4], [5]]}, "objects": []})");
  auto quiet = Log::setSink([](LogLevel, std::string_view) {});
  EXPECT_FALSE(Content::loadScene("bad.json"));
  Log::setSink(quiet);
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(3, 4));
  write("scene.json",
        R"({"physics": {"ignoreLayerCollisions": [[0, 10], [8, 10]]}, "objects": []})");
  ASSERT_TRUE(Content::loadScene("scene.json"));
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(0, 10));
  // Asked the other way round from the file's [8, 10]: the order within a pair does not matter.
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(10, 8));
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(9, 10));
  // Layers 0 and 8 both ignore layer 10, but that does not make them ignore each other.
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(0, 8));
}

using FieldCopy = testsupport::EngineTest;

TEST_F(FieldCopy, TypeMismatchCopiesNothing) {
  World::instance().reset();
  GameObject* o = GameObject::create("o");
  auto* a = o->addComponent<Holder>();
  a->count = 5;
  auto* b = o->addComponent<Holder>();
  // The destination comes first: b takes the 5 from a.
  EXPECT_TRUE(copyOwnFields(*b, *a));
  EXPECT_EQ(b->count, 5);
  EXPECT_FALSE(copyOwnFields(o->transform(), *a));
  World::instance().reset();
}

}  // namespace

namespace {

TEST_F(ContentTest, ASceneNamesTheFileOfADataAssetTypeAndItLoadsOnlyWhenAskedFor) {
  write("settings.json", R"({"type": "Settings", "volume": 5})");
  // "Other" names a file that does not exist, yet the scene loads: the files behind the names are
  // not opened until loadResource asks for them.
  write("scene.json",
        R"({"resources": {"Settings": "settings.json", "Other": "missing.json"}, "objects": []})");
  ASSERT_TRUE(Content::loadScene("scene.json"));
  EXPECT_TRUE(
      World::instance().findAssetsOfType<Settings>().empty());  // not before it is asked for
  EXPECT_EQ(Content::resourcePath("Settings"), std::optional<std::string>("settings.json"));
  EXPECT_EQ(Content::resourcePath("Unknown"), std::nullopt);

  std::vector<std::string> errors;
  auto old = Log::setSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_TRUE(Content::loadResource("Settings"));
  EXPECT_FALSE(Content::loadResource("Unknown"));  // nothing named: quiet, the caller reports
  // The one call of the three that logs an error: a name is listed, but its file cannot be read.
  EXPECT_FALSE(Content::loadResource("Other"));
  Log::setSink(old);
  auto found = World::instance().findAssetsOfType<Settings>();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->volume, 5);
  // The message names the full path, so a wrong --content directory shows.
  EXPECT_EQ(errors,
            std::vector<std::string>{"missing.json: cannot read the file " +
                                     (m_Dir / "missing.json").string() + " (it does not exist)"});

  // Bad resource lists fail the scene with the JSON path.
  struct Case {
    const char* scene;
    const char* expected;
  };
  // Layers run from 0 to 31, so 32 and -1 fail at either end. The index in a message counts from
  // zero: in [[0, 10], [8, 32]] the second pair is reported as [1].
  const Case cases[] = {
      {R"({"resources": ["settings.json"]})", "bad.json: resources: expected an object"},
      {R"({"resources": {"Settings": 3}})", "bad.json: resources.Settings: expected an asset path"},
      {R"({"resourcez": {}})",
       "bad.json: resourcez: unknown key (expected assets, objects, resources or physics)"},
      {R"({"physics": []})", "bad.json: physics: expected an object"},
      {R"({"physics": {"gravity": 1}})",
       "bad.json: physics.gravity: unknown key (expected ignoreLayerCollisions)"},
      {R"({"physics": {"ignoreLayerCollisions": [0, 10]}})",
       "bad.json: physics.ignoreLayerCollisions[0]: expected a pair"},
      {R"({"physics": {"ignoreLayerCollisions": [[0, 10], [8, 32]]}})",
       "bad.json: physics.ignoreLayerCollisions[1]: expected a pair of layers [a, b], each 0 to "
       "31"},
      {R"({"physics": {"ignoreLayerCollisions": [[-1, 3]]}})",
       "bad.json: physics.ignoreLayerCollisions[0]: expected a pair"},
      {R"({"physics": {"ignoreLayerCollisions": [[1, 2, 3]]}})",
       "bad.json: physics.ignoreLayerCollisions[0]: expected a pair"},
  };
  for (const Case& c : cases) {
    write("bad.json", c.scene);
    std::string error;
    auto quiet = Log::setSink([](LogLevel, std::string_view) {});
    // The error string is filled in even while the log is silenced.
    EXPECT_FALSE(Content::loadScene("bad.json", &error));
    Log::setSink(quiet);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Clearing the cache also drops the resource names the scene gave.
  Content::clearCache();
  EXPECT_EQ(Content::resourcePath("Settings"), std::nullopt);
}

// A data asset cached by its generation must read stale in the next engine too, even though the
// new world starts afresh: its numbers never repeat the dropped world's.
TEST(AssetGeneration, NeverRepeatsAcrossClearsResetsAndLaterEngines) {
  // Gets nine values, three from each engine: at the start, after clearAssets and after reset.
  std::vector<uint64_t> seen;
  for (int i = 0; i < 3; ++i) {
    testsupport::ScopedEngine engine;
    seen.push_back(World::instance().assetGeneration());
    World::instance().clearAssets();
    seen.push_back(World::instance().assetGeneration());
    World::instance().reset();
    seen.push_back(World::instance().assetGeneration());
  }
  // Sorting puts equal numbers side by side, so one adjacent_find spots a repeat from anywhere.
  // The copy leaves seen in its original order for the failure message.
  std::vector<uint64_t> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << testing::PrintToString(seen);
}

}  // namespace
