#include <gtest/gtest.h>

#include "game/utils/iclearable.h"
#include "game/utils/json_saver.h"
#include "game/utils/saving_data.h"
#include "tests/game/game_fixture.h"
#include "engine/core/reflect.h"

struct JsonSaverMaintenance {
  static void clearSavings(JsonSaver& s) { s.clearSavings(); }
};

namespace {

struct Progress : SavingData {
  Progress() = default;
  Progress(int s, std::string n) : stars(s), name(std::move(n)) {}
  int stars = 0;
  std::string name;
  bool operator==(const Progress& o) const { return stars == o.stars && name == o.name; }
};
void to_json(nlohmann::json& j, const Progress& p) { j = {{"stars", p.stars}, {"name", p.name}}; }
void from_json(const nlohmann::json& j, Progress& p) {
  j.at("stars").get_to(p.stars);
  j.at("name").get_to(p.name);
}

class Clearable : public engine::Component, public IClearable {
  ENGINE_COMPONENT(Clearable, engine::Component)
 public:
  int cleared = 0;
  void Clear() override { ++cleared; }
};
ENGINE_REGISTER(Clearable, "Clearable") {}

class JsonSaverTest : public gametest::GameTest {
 protected:
  JsonSaver& saver() {
    if (!saver_) saver_ = engine::GameObject::create("Saver")->addComponent<JsonSaver>();
    return *saver_;
  }
  JsonSaver* saver_ = nullptr;
};

TEST_F(JsonSaverTest, RecordsRoundTripInsideTheDataDirectory) {
  std::optional<Progress> loaded = Progress(9, "stale");
  EXPECT_FALSE(saver().HasSave(loaded, "progress"));
  EXPECT_FALSE(loaded);
  saver().Save(Progress(3, "Ana"), "progress");
  EXPECT_TRUE(std::filesystem::exists(dataDir / "progress"));  // <data dir>/<id>, not beside it
  EXPECT_FALSE(std::filesystem::exists(root / "dataprogress"));
  ASSERT_TRUE(saver().HasSave(loaded, "progress"));
  EXPECT_EQ(*loaded, (Progress(3, "Ana")));
  saver().ClearSave("progress");
  EXPECT_FALSE(saver().HasSave(loaded, "progress"));
  saver().ClearSave("progress");  // missing: nothing happens
  EXPECT_TRUE(logs.empty());
}

TEST_F(JsonSaverTest, IdsThatCouldLeaveTheDirectoryAreRefusedBeforeAnyFileAccess) {
  gametest::spit(root / "outside", R"({"stars": 1, "name": "x"})");
  for (const std::string& id : {std::string(""), std::string("."), std::string(".."), std::string("../outside"),
                               std::string("a/b"), std::string("..\\outside"), std::string("/tmp/x"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(id);
    logs.clear();
    std::optional<Progress> loaded;
    EXPECT_FALSE(saver().HasSave(loaded, id));
    saver().Save(Progress(1, "y"), id);
    saver().ClearSave(id);
    EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 3u);
    for (const std::string& line : logTexts(engine::LogLevel::Error))
      EXPECT_EQ(line.rfind("JsonSaver: refused the save id \"", 0), 0u) << line;
  }
  // The last one: a NUL is shown, not cut off.
  EXPECT_TRUE(logged(engine::LogLevel::Error, "JsonSaver: refused the save id \"a\\0b\" (it must be a plain file name)"));
  EXPECT_TRUE(std::filesystem::exists(root / "outside"));
  EXPECT_EQ(gametest::slurp(root / "outside"), R"({"stars": 1, "name": "x"})");
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(dataDir, ec) || !std::filesystem::exists(dataDir));
}

TEST_F(JsonSaverTest, AFileThatDoesNotParseIsReportedAndLeftInPlace) {
  for (const std::string& text : {std::string("{not json"), std::string(R"({"stars": "three"})")}) {
    logs.clear();
    gametest::spit(dataDir / "broken", text);
    std::optional<Progress> loaded;
    EXPECT_FALSE(saver().HasSave(loaded, "broken"));
    EXPECT_FALSE(loaded);
    ASSERT_EQ(logTexts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(logTexts(engine::LogLevel::Error)[0].rfind("JsonSaver: the save \"broken\" does not parse (", 0), 0u);
    EXPECT_EQ(gametest::slurp(dataDir / "broken"), text);
  }
}

TEST_F(JsonSaverTest, ClearSavingsAsksEveryClearableComponentAndCountsThem) {
  JsonSaverMaintenance::clearSavings(saver());
  EXPECT_TRUE(logged(engine::LogLevel::Info, "Was cleared 0 save files!"));
  auto* a = engine::GameObject::create("A")->addComponent<Clearable>();
  auto* b = engine::GameObject::create("B")->addComponent<Clearable>();
  JsonSaverMaintenance::clearSavings(saver());
  EXPECT_TRUE(logged(engine::LogLevel::Info, "Was cleared 2 save files!"));
  EXPECT_EQ(a->cleared + b->cleared, 2);
}

}  // namespace
