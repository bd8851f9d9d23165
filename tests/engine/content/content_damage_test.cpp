// Damaged content files: each one is a ContentError naming the file and the JSON path, never a
// crash, and the content index reads the folder once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/content.h"
#include "engine/content/json_text.h"
#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"

using namespace engine;

namespace {

// A component whose fields have three different numeric ranges, so the same kind of JSON number
// can be in range for one and out of range for another.
class Gauge : public Component {
  ENGINE_COMPONENT(Gauge, Component)
 public:
  float level = 0;
  int count = 0;
  short small = 0;
};
ENGINE_TYPE(Gauge, "Gauge") {
  t.field("level", &Gauge::level).field("count", &Gauge::count).field("small", &Gauge::small);
}

// A data asset that can refer to another of its own type by file name, which is enough to build
// chains and cycles.
struct Chain : Asset {
  std::shared_ptr<Chain> next;
  float weight = 0;
  static void reflect(RecordBuilder<Chain>& t) {
    t.field("next", &Chain::next).field("weight", &Chain::weight);
  }
};

// Wraps an empty object in `levels` parents, giving levels + 1 objects. Each parent adds both an
// object and an array, so nested(120) is 241 JSON levels deep: under the limit of 256 for the
// text, but over the limit of 100 for objects.
std::string nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"children": [)";
  s += "{}";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

class ContentDamageTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    addTypes<Gauge>();
    addAssetType<Chain>("Chain");
    // The process id keeps test processes running at the same time out of each other's folder.
    m_Dir = std::filesystem::temp_directory_path() / ("gd_damage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    Content::setRoot(m_Dir.string());
  }
  void TearDown() override {
    std::filesystem::remove_all(m_Dir);
    EngineTest::TearDown();
  }
  void write(const std::string& rel, const std::string& text) {
    testsupport::spit(m_Dir / rel, text);
  }
  // The error of loading `file` as a template (or a data asset), or "" when it loads.
  std::string templateError(const std::string& file) {
    // Outcomes are remembered per file, failures included. Without this reset, a test that
    // rewrites t.json would keep getting the answer for its first contents.
    Content::clearCache();
    try {
      Content::loadTemplate(file);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  std::string assetError(const std::string& file) {
    Content::clearCache();
    try {
      Content::loadDataAsset(file);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  std::filesystem::path m_Dir;
};

TEST_F(ContentDamageTest, DamagedTemplatesAreContentErrorsNamingFileAndPath) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // The numeric rows sit just past different limits: 1e300 fits a double but not a float,
  // 4294967296 is 2^32, and 40000 is above the 32767 a short holds. 18446744073709551615 would
  // turn into -1 if it were simply cast to int.
  const Case cases[] = {
      // A number beyond double range stops the JSON parser itself.
      {R"({"position": [-0.5e400, 0, 0]})", "t.json: malformed JSON"},
      {R"({"components": [{"type": "Gauge", "level": 1e400}]})", "t.json: malformed JSON"},
      // Beyond float or int range: the field's own type decides.
      {R"({"position": [0, 1e300, 0]})", "t.json: position: the number is out of range"},
      {R"({"components": [{"type": "Gauge", "level": -1e39}]})",
       "t.json: components[0].level: the number is out of range"},
      {R"({"components": [{"type": "Gauge", "count": 4294967296}]})",
       "t.json: components[0].count: the number is out of range"},
      {R"({"components": [{"type": "Gauge", "count": 18446744073709551615}]})",
       "t.json: components[0].count: the number is out of range"},
      {R"({"components": [{"type": "Gauge", "small": 40000}]})",
       "t.json: components[0].small: the number is out of range"},
      {R"({"rotation": [0, 0, 0, 0]})", "t.json: rotation: a rotation quaternion needs a length"},
      {R"({"scale": [1, 1, 1e39]})", "t.json: scale: the number is out of range"},
      // Deep nesting: refused before anything walks it.
      {nested(40000), "t.json: nested deeper than 256 levels"},
      {std::string(100000, '['), "nested deeper than 256 levels (line 1)"},
      {nested(120), "objects nested deeper than 100 levels"},
  };
  for (const Case& c : cases) {
    write("t.json", c.text);
    const std::string error = templateError("t.json");
    // The actual message is cut to 300 characters, as a failing row may carry a very long text.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error.substr(0, 300);
  }
  // The limit still lets real depths through.
  write("t.json", nested(90));
  EXPECT_EQ(templateError("t.json"), "");
}

TEST_F(ContentDamageTest, TemplatesPlacedInTemplatesCannotNestPastTheLimit) {
  // Each file is within the limit of 100 on its own, but 45 levels outside and 60 inside go past
  // it once the template is placed. The depth must therefore be carried across the file boundary.
  write("deep.json", nested(60));
  std::string outer = nested(45);
  // The innermost object is the only empty one, so the first "{}" found is the deepest point of
  // the outer file.
  outer.replace(outer.find("{}"), 2, R"({"template": "deep.json"})");
  write("outer.json", outer);
  const std::string error = templateError("outer.json");
  EXPECT_NE(error.find("outer.json: "), std::string::npos) << error;
  EXPECT_NE(error.find("objects nested deeper than 100 levels with this template"),
            std::string::npos)
      << error;
}

TEST_F(ContentDamageTest, DataAssetCyclesAreContentErrors) {
  write("self.json", R"({"type": "Chain", "next": "self.json"})");
  write("a.json", R"({"type": "Chain", "next": "b.json"})");
  write("b.json", R"({"type": "Chain", "next": "a.json"})");
  write("ok.json", R"({"type": "Chain", "next": "leaf.json", "weight": 2})");
  write("leaf.json", R"({"type": "Chain"})");
  // The shortest cycle is one file naming itself; a.json and b.json form one of two files, which a
  // check against the direct parent alone would miss.
  const std::string self = assetError("self.json");
  EXPECT_NE(self.find("self.json: next: "), std::string::npos) << self;
  EXPECT_NE(self.find("the data asset refers to itself"), std::string::npos) << self;
  const std::string loop = assetError("a.json");
  // The message follows the chain of references, naming the file, the field and then the asset in
  // which loading went wrong.
  EXPECT_NE(loop.find("a.json: next: in asset \"b.json\""), std::string::npos) << loop;
  EXPECT_NE(loop.find("refers to itself"), std::string::npos) << loop;
  ASSERT_EQ(assetError("ok.json"), "");
  auto chain = Content::load<Chain>("ok.json");
  ASSERT_TRUE(chain && chain->next);
  EXPECT_EQ(chain->weight, 2.0f);
  // A failed load leaves nothing half-registered: the same cycle fails the same way again.
  EXPECT_EQ(assetError("self.json"), self);
}

TEST_F(ContentDamageTest, ASceneWithADamagedAssetLoadsNothingAndSaysWhere) {
  write("cfg.json", R"({"type": "Chain", "weight": -0.5e400})");
  write("scene.json", R"({"assets": ["cfg.json"], "objects": [{"name": "A"}]})");
  // The sink is silenced during the expected failure and put back before the checks, so their own
  // outcome cannot leave the log muted for later tests.
  auto old = Log::setSink([](LogLevel, std::string_view) {});
  std::string error;
  EXPECT_FALSE(Content::loadScene("scene.json", &error));
  Log::setSink(old);
  EXPECT_NE(error.find("scene.json: assets[0]: cfg.json: malformed JSON"), std::string::npos)
      << error;
  // Object "A" is valid by itself, but must not appear when an asset the scene needs has failed.
  EXPECT_TRUE(World::instance().roots().empty());
}

TEST_F(ContentDamageTest, MissingFilesNameTheFullPath) {
  const std::string error = templateError("nowhere.json");
  EXPECT_NE(error.find((m_Dir / "nowhere.json").string()), std::string::npos) << error;
  // A folder with a file's name exists but cannot be read as one, so testing for existence alone
  // would not catch it.
  std::filesystem::create_directories(m_Dir / "adir.json");
  const std::string dirError = templateError("adir.json");
  EXPECT_NE(dirError.find("adir.json: cannot read the file"), std::string::npos) << dirError;
}

TEST_F(ContentDamageTest, EachFileIsReadOnceWhateverItsOutcome) {
  write("bad.json", R"({"type": "Chain", "weight": "heavy"})");
  write("good.json", R"({"type": "Chain", "weight": 1})");
  const std::string error = assetError("bad.json");
  EXPECT_NE(error.find("bad.json: weight: expected a number"), std::string::npos) << error;
  ASSERT_NE(Content::loadDataAsset("good.json"), nullptr);
  // Mended or removed on disk, neither is read again: asking a hundred times costs no disk.
  write("bad.json", R"({"type": "Chain", "weight": 2})");
  std::filesystem::remove(m_Dir / "good.json");
  for (int i = 0; i < 100; ++i) {
    try {
      Content::loadDataAsset("bad.json");
      ADD_FAILURE() << "the damaged file was read again";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.what(), error);
    }
    EXPECT_NE(Content::loadDataAsset("good.json"), nullptr);
  }
  // Only a cache reset (a new content root, tests) reads again.
  Content::clearCache();
  // The mended text loads with weight 2, which shows that clearing the cache forgets failures as
  // well as loaded assets.
  EXPECT_EQ(Content::load<Chain>("bad.json")->weight, 2.0f);
}

TEST(JsonText, RoundTripChecks) {
  std::string why;
  EXPECT_TRUE(JsonText::isRoundTrippable(nlohmann::json{{"a", 1.5}, {"b", "héllo"}}, why));
  // The bad number is the second element of the array under "a", hence the path "a[1]" with
  // indexes from 0.
  EXPECT_FALSE(JsonText::isRoundTrippable(nlohmann::json{{"a", {1.0, std::nan("")}}}, why));
  EXPECT_EQ(why, "the number at \"a[1]\" is not finite");
  EXPECT_FALSE(JsonText::isRoundTrippable(nlohmann::json{{"s", std::string("\xff")}}, why));
  EXPECT_EQ(why, "the text at \"s\" is not UTF-8");
  // Keys are checked as well as values, since they are written out as text too.
  EXPECT_FALSE(JsonText::isRoundTrippable(nlohmann::json{{std::string("k\xc0\xaf"), 1}}, why));
  // Several refused rows have as many bytes as their first byte calls for, so a validator that
  // only counts continuation bytes would wrongly accept them.
  const struct {
    const char* s;
    bool ok;
  } utf8[] = {{"plain", true},
              {"\xc3\xa9", true},
              {"\xf0\x9f\x98\x80", true},
              {"\xc3", false},
              {"\xe0\x80\xaf", false},
              {"\xed\xa0\x80", false},
              {"\xf4\x90\x80\x80", false},
              {"\x80", false}};
  for (const auto& c : utf8) EXPECT_EQ(JsonText::isValidUtf8(c.s), c.ok) << c.s;
}

}  // namespace
