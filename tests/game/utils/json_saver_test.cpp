/*
 * Drives JsonSaver against real files and checks both what ends up on disk and what is logged. The
 * record types supply to_json and from_json, which nlohmann::json finds by argument-dependent
 * lookup, so they must stay in the same namespace as their types. The fixture hands out one lazily
 * made saver, while m_DataDir, m_Root and m_Logs come from GameTest. Tests that count errors clear
 * m_Logs first, so that a count covers one case alone. The refusal tests call HasSave, Save and
 * ClearSave with the same bad id and then look at the directory again.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "engine/core/reflect.h"
#include "game/utils/iclearable.h"
#include "game/utils/json_saver.h"
#include "game/utils/saving_data.h"
#include "tests/game/game_fixture.h"

namespace game {

// Stands outside the unnamed namespace, so it is the one game::JsonSaverMaintenance that a
// declaration elsewhere can name; inside, it would be a distinct type.
struct JsonSaverMaintenance {
  static void clearSavings(JsonSaver& s) { s.clearSavings(); }
};

namespace {

struct Progress : SavingData {
  // The two-argument constructor suppresses the implicit default one, which is needed to make an
  // empty record and fill it through from_json.
  Progress() = default;
  Progress(int s, std::string n) : stars(s), name(std::move(n)) {}
  int stars = 0;
  std::string name;
  bool operator==(const Progress& o) const { return stars == o.stars && name == o.name; }
};
void to_json(nlohmann::json& j, const Progress& p) { j = {{"stars", p.stars}, {"name", p.name}}; }
// at() throws on a missing key and get_to() on a wrong type, so a damaged record raises an
// exception instead of leaving fields at their defaults.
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
ENGINE_TYPE(Clearable, "Clearable") {}

class JsonSaverTest : public gametest::GameTest {
 protected:
  // Makes the saver on first use and returns the same component afterwards. The fixture keeps a
  // plain pointer and does not delete it.
  JsonSaver& saver() {
    if (!m_Saver) m_Saver = engine::GameObject::create("Saver")->addComponent<JsonSaver>();
    return *m_Saver;
  }
  JsonSaver* m_Saver = nullptr;
};

TEST_F(JsonSaverTest, RecordsRoundTripInsideTheDataDirectory) {
  // Starts with a value so that the failed HasSave has to empty the optional, not merely leave it
  // alone.
  std::optional<Progress> loaded = Progress(9, "stale");
  EXPECT_FALSE(saver().HasSave(loaded, "progress"));
  EXPECT_FALSE(loaded);
  saver().Save(Progress(3, "Ana"), "progress");
  EXPECT_TRUE(std::filesystem::exists(m_DataDir / "progress"));  // <data dir>/<id>, not beside it
  // "dataprogress" is what joining "data" and the id without a separator would give.
  EXPECT_FALSE(std::filesystem::exists(m_Root / "dataprogress"));
  ASSERT_TRUE(saver().HasSave(loaded, "progress"));
  EXPECT_EQ(*loaded, (Progress(3, "Ana")));
  saver().ClearSave("progress");
  EXPECT_FALSE(saver().HasSave(loaded, "progress"));
  saver().ClearSave("progress");  // missing: nothing happens
  // Covers the whole test: neither looking for a missing save nor clearing one logs anything.
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(JsonSaverTest, IdsThatCouldLeaveTheDirectoryAreRefusedBeforeAnyFileAccess) {
  // Holds a valid Progress, so an id that reached it would load; a false HasSave then means
  // refusal, not a parse failure.
  gametest::spit(m_Root / "outside", R"({"stars": 1, "name": "x"})");
  // The last id is given its length, 3, because the constructor from a plain literal would stop at
  // the NUL and leave "a".
  for (const std::string& id :
       {std::string(""), std::string("."), std::string(".."), std::string("../outside"),
        std::string("a/b"), std::string("..\\outside"), std::string("/tmp/x"),
        std::string("a\0b", 3)}) {
    SCOPED_TRACE(id);
    m_Logs.clear();
    std::optional<Progress> loaded;
    EXPECT_FALSE(saver().HasSave(loaded, id));
    saver().Save(Progress(1, "y"), id);
    saver().ClearSave(id);
    // One error each from HasSave, Save and ClearSave.
    EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 3u);
    for (const std::string& line : logTexts(engine::LogLevel::Error))
      EXPECT_EQ(line.rfind("JsonSaver: refused the save id \"", 0), 0u) << line;
  }
  // The last one: a NUL is shown, not cut off.
  EXPECT_TRUE(logged(engine::LogLevel::Error,
                     "JsonSaver: refused the save id \"a\\0b\" (it must be a plain file name)"));
  EXPECT_TRUE(std::filesystem::exists(m_Root / "outside"));
  EXPECT_EQ(gametest::slurp(m_Root / "outside"), R"({"stars": 1, "name": "x"})");
  std::error_code ec;
  // With an error code, is_empty returns false for a missing directory instead of throwing, so the
  // second half accepts a directory that was not created.
  EXPECT_TRUE(std::filesystem::is_empty(m_DataDir, ec) || !std::filesystem::exists(m_DataDir));
}

// Has a double and a text, the two kinds of field that can hold values JSON cannot carry:
// non-finite numbers and bytes that are not UTF-8.
struct Reading : SavingData {
  Reading() = default;
  Reading(double v, std::string l) : value(v), label(std::move(l)) {}
  double value = 0;
  std::string label;
};
void to_json(nlohmann::json& j, const Reading& r) { j = {{"value", r.value}, {"label", r.label}}; }
void from_json(const nlohmann::json& j, Reading& r) {
  j.at("value").get_to(r.value);
  j.at("label").get_to(r.label);
}

TEST_F(JsonSaverTest, IdsNamingTheDataDirectorysOwnFilesAreRefused) {
  engine::Prefs::setInt("LevelSaving", 31);
  engine::AtomicFile::append(m_DataDir / "analytics.jsonl", "{\"event\":\"levelStarted\"}\n");
  // Reads the directory afresh on each call, as sorted pairs of name and content. The sort is
  // needed because directory_iterator gives no fixed order.
  const auto before = [&] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(m_DataDir))
      files.emplace_back(e.path().filename().string(), gametest::slurp(e.path()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto original = before();
  // Besides the two live files, the ids cover temporary and set-aside names. "PREFS.JSON" matters
  // where the file system ignores case, since it would open prefs.json there.
  for (const std::string id :
       {"prefs.json", "analytics.jsonl", ".prefs.json.tmp-Ab12Cd",
        "prefs.json.corrupt-20261222T210600Z", ".analytics.jsonl.tmp-XXXXXX", "PREFS.JSON"}) {
    SCOPED_TRACE(id);
    m_Logs.clear();
    std::optional<Progress> loaded;
    EXPECT_FALSE(saver().HasSave(loaded, id));
    saver().Save(Progress(1, "y"), id);
    saver().ClearSave(id);
    const auto errors = logTexts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& line : errors)
      EXPECT_EQ(line, "JsonSaver: refused the save id \"" + id +
                          "\" (it names one of the data directory's own files)");
  }
  EXPECT_EQ(before(), original);
  engine::Prefs::reload();
  // The fallback 1 differs from the stored 31, so a lost key cannot pass.
  EXPECT_EQ(engine::Prefs::getInt("LevelSaving", 1), 31);
}

TEST_F(JsonSaverTest, RecordsThatCouldNotBeReadBackAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    Reading record;
    const char* reason;
  };
  // nlohmann::json writes non-finite numbers as null, which does not read back as a double, and
  // its default dump throws on invalid UTF-8. In the text cases, E9 opens a three-byte sequence
  // with nothing after it, and E2 82 is a three-byte sequence without its last byte.
  const Case cases[] = {
      {"NaN", {std::nan(""), "x"}, "the number at \"value\" is not finite"},
      {"infinity",
       {std::numeric_limits<double>::infinity(), "x"},
       "the number at \"value\" is not finite"},
      {"minus infinity",
       {-std::numeric_limits<double>::infinity(), "x"},
       "the number at \"value\" is not finite"},
      {"not UTF-8", {1.0, std::string("caf\xe9")}, "the text at \"label\" is not UTF-8"},
      {"cut UTF-8", {1.0, std::string("\xe2\x82")}, "the text at \"label\" is not UTF-8"},
  };
  // A good record goes in first, so that a refused save under the same id can be seen to leave it
  // byte for byte.
  saver().Save(Reading{2.5, "good"}, "reading");
  const std::string good = gametest::slurp(m_DataDir / "reading");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Logs.clear();
    EXPECT_NO_THROW(saver().Save(c.record, "reading"));
    // The same record under an unused id shows that a refusal does not leave a new file behind
    // either.
    EXPECT_NO_THROW(saver().Save(c.record, "fresh"));
    const auto errors = logTexts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::string("JsonSaver: the save \"reading\" was not written (") +
                             c.reason + ", so it could not be read back)");
    EXPECT_EQ(gametest::slurp(m_DataDir / "reading"), good);
    EXPECT_FALSE(std::filesystem::exists(m_DataDir / "fresh"));
  }
  std::optional<Reading> loaded;
  ASSERT_TRUE(saver().HasSave(loaded, "reading"));
  EXPECT_EQ(loaded->value, 2.5);
  // What does get written reads back: the largest doubles and any valid UTF-8.
  saver().Save(Reading{std::numeric_limits<double>::max(), "h\xc3\xa9 \xf0\x9f\x98\x80"}, "edge");
  ASSERT_TRUE(saver().HasSave(loaded, "edge"));
  EXPECT_EQ(loaded->value, std::numeric_limits<double>::max());
  EXPECT_EQ(loaded->label, "h\xc3\xa9 \xf0\x9f\x98\x80");
}

TEST_F(JsonSaverTest, ASecondCopyOfTheGameWritesAndDeletesNothing) {
  saver().Save(Progress(3, "Ana"), "progress");
  const std::filesystem::path shared = m_Root / "shared";
  std::filesystem::create_directories(shared);
  // Written directly, since the saver is expected to refuse writing here once the lock is held.
  gametest::spit(shared / "progress", R"({"stars": 5, "name": "Bo"})");
  // flock locks belong to the open file description, so this descriptor conflicts with another
  // open of the directory even within one process. That lets the test play the other copy of the
  // game. The lock is taken before DataDir::set points there, and LOCK_NB makes a conflict fail at
  // once instead of hanging.
  const int fd = ::open(shared.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  engine::DataDir::set(shared);
  JsonSaver& other = *engine::GameObject::create("Other")->addComponent<JsonSaver>();
  m_Logs.clear();
  other.Save(Progress(1, "Cy"), "progress");
  other.ClearSave("progress");
  // Reading back 5 and "Bo" proves both refusals: Save would have left 1 and "Cy", and ClearSave
  // no file.
  std::optional<Progress> loaded;
  ASSERT_TRUE(other.HasSave(loaded, "progress"));  // reading is harmless
  EXPECT_EQ(*loaded, Progress(5, "Bo"));
  EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 2u);
  EXPECT_TRUE(logged(engine::LogLevel::Error,
                     "JsonSaver: the save \"progress\" was not written: another copy of the game "
                     "holds the data directory"));
  ::close(fd);
}

TEST_F(JsonSaverTest, AFileThatDoesNotParseIsReportedAndLeftInPlace) {
  // In turn: broken syntax, a wrong type, a number beyond the range of a double (about 1.8e308),
  // and 100000 unclosed brackets to try deep nesting.
  for (const std::string& text :
       {std::string("{not json"), std::string(R"({"stars": "three"})"),
        std::string(R"({"stars": -0.5e400, "name": "x"})"), std::string(100000, '[')}) {
    m_Logs.clear();
    gametest::spit(m_DataDir / "broken", text);
    std::optional<Progress> loaded;
    EXPECT_FALSE(saver().HasSave(loaded, "broken"));
    EXPECT_FALSE(loaded);
    ASSERT_EQ(logTexts(engine::LogLevel::Error).size(), 1u);
    // Compares the start only, because the reason in the brackets differs from text to text.
    EXPECT_EQ(logTexts(engine::LogLevel::Error)[0].rfind(
                  "JsonSaver: the save \"broken\" does not parse (", 0),
              0u);
    EXPECT_EQ(gametest::slurp(m_DataDir / "broken"), text);
  }
}

TEST_F(JsonSaverTest, ClearSavingsAsksEveryClearableComponentAndCountsThem) {
  JsonSaverMaintenance::clearSavings(saver());
  EXPECT_TRUE(logged(engine::LogLevel::Info, "Was cleared 0 save files!"));
  auto* a = engine::GameObject::create("A")->addComponent<Clearable>();
  auto* b = engine::GameObject::create("B")->addComponent<Clearable>();
  JsonSaverMaintenance::clearSavings(saver());
  EXPECT_TRUE(logged(engine::LogLevel::Info, "Was cleared 2 save files!"));
  // The first clearSavings ran before either component existed, so the two calls counted here come
  // from the second.
  EXPECT_EQ(a->cleared + b->cleared, 2);
}

}  // namespace

}  // namespace game
