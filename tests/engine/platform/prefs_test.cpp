/*
 * Runs the preference store against real files in a scratch directory and checks three things: the
 * values it returns, the text it leaves in prefs.json and the log lines it emits. Many tests plant
 * a file, call Prefs::reload, start a LogCapture and then read a key. That order works because
 * reload does not read the file itself: the next access does, so its messages land in the capture.
 * Prefs, DataDir and AtomicFile are reached through static calls and keep state between them, so
 * the fixture gives each test a new engine and directory.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <functional>

#include <sys/file.h>
#include <unistd.h>

#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"
#include "tests/engine/platform/scratch.h"

using engine::AtomicFile;
using engine::LogLevel;
using engine::Prefs;

// Adds the path of the preferences file and a list of the damaged copies to the scratch data
// directory.
class PrefsTest : public scratch::DataDirTest {
 protected:
  void TearDown() override {
    // An armed write failure is static state. A test that stops before its failing write would
    // otherwise pass the failure on to the next test.
    AtomicFile::failNextWriteAt(AtomicFile::Step::None);
    DataDirTest::TearDown();
  }
  std::filesystem::path file() const { return m_Dir / "prefs.json"; }
  // Names come back in the sorted order of listDir. They are bare file names, so callers join them
  // to m_Dir before opening them.
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    for (const auto& n : listDir())
      if (n.rfind("prefs.json.corrupt-", 0) == 0) out.push_back(n);
    return out;
  }
};

// A missing file is the normal first start: it must not be reported as damage, and asking for a
// key must not create the file.
TEST_F(PrefsTest, FirstRunHasDefaultsAndWritesNothing) {
  scratch::LogCapture log;
  EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
  EXPECT_EQ(Prefs::getInt("Coin"), 0);
  EXPECT_TRUE(log.lines.empty());
  // An empty listing also rules out a leftover temporary or a corrupt copy.
  EXPECT_TRUE(listDir().empty());
}

// INT_MAX and INT_MIN are the two ends of the accepted range, so both must go through the text
// form and back unchanged.
TEST_F(PrefsTest, ValuesSurviveAReloadAndTheFileIsPlainJson) {
  Prefs::setInt("LevelSaving", 7);
  Prefs::setInt("Coin", INT_MAX);
  Prefs::setInt("Music", 0);
  Prefs::setInt("Debt", INT_MIN);
  // The second write to this key must replace the 7, not add a second entry.
  Prefs::setInt("LevelSaving", 8);
  EXPECT_TRUE(Prefs::lastWriteSucceeded());

  // Dropping the values in memory makes the checks below depend on what reached the disk.
  Prefs::reload();
  EXPECT_TRUE(Prefs::hasKey("Music"));
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 8);
  EXPECT_EQ(Prefs::getInt("Coin"), INT_MAX);
  // The default is 1 so that a stored 0 can be told from a missing key, which would read as 1.
  EXPECT_EQ(Prefs::getInt("Music", 1), 0);
  EXPECT_EQ(Prefs::getInt("Debt"), INT_MIN);

  auto doc = nlohmann::json::parse(scratch::slurp(file()));
  // nlohmann-json turns a list of pairs that each start with a string into an object, so this
  // compares whole documents and an extra key would fail it.
  EXPECT_EQ(doc, (nlohmann::json{
                     {"Coin", INT_MAX}, {"Debt", INT_MIN}, {"LevelSaving", 8}, {"Music", 0}}));

  Prefs::deleteKey("Music");
  // Each deletion is followed by a reload, so the checks show that the key left the file and not
  // just the memory.
  Prefs::reload();
  EXPECT_FALSE(Prefs::hasKey("Music"));
  Prefs::deleteAll();
  Prefs::reload();
  EXPECT_FALSE(Prefs::hasKey("Coin"));
  // Deleting everything keeps the file and leaves an empty object in it, with the closing newline.
  EXPECT_EQ(scratch::slurp(file()), "{}\n");
}

// The file's text is put together from lines kept with the keys: it must stay what
// nlohmann-json writes for the whole store (keys sorted, odd values as they were, nested ones
// indented in place, escapes in keys).
TEST_F(PrefsTest, TheSavedTextIsWhatTheJsonLibraryWritesForTheStore) {
  // One starting file for the store; the same edits are then made to each.
  struct Case {
    const char* what;
    const char* file;  // what the store was loaded from; null: nothing
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"integers only", R"({"b": 2, "a": -7})"},
      {"odd values between", R"({"m": [1, {"x": [2, 3]}], "c": 4, "z": {"y": "s\n"}, "n": 1.5})"},
      {"odd values only", R"({"obj": {}, "arr": [], "t": true})"},
      {"escapes in keys", R"({"q\"uote": 1, "tab\t": [0], "\u00e9": 2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, so a null file really means that no file exists.
    for (const auto& n : listDir()) std::filesystem::remove_all(m_Dir / n);
    // A default-constructed json is null and would dump as "null", so the model starts as an
    // explicit empty object.
    nlohmann::json expected = nlohmann::json::object();
    if (c.file) {
      scratch::spit(file(), c.file);
      expected = nlohmann::json::parse(c.file);
    }
    Prefs::reload();
    scratch::LogCapture log;  // odd values are warned about
    Prefs::setInt("LevelSaving", 12);
    Prefs::setInt("a", 3);
    // The model gets the same edits as the store. For "integers only", b=2 and a=-7 become
    // LevelSaving=12, a=3, b=2: keys sort by byte value, so the capital L comes before a.
    expected["LevelSaving"] = 12;
    expected["a"] = 3;
    auto same = [&] { EXPECT_EQ(scratch::slurp(file()), expected.dump(2, ' ', false) + "\n"); };
    same();
    Prefs::deleteKey("LevelSaving");
    expected.erase("LevelSaving");
    same();
    // Odd values go too: the model becomes an empty object whatever the case started with.
    Prefs::deleteAll();
    expected = nlohmann::json::object();
    same();
  }
}

// The byte 0xFF cannot occur in UTF-8, and the dump function of nlohmann-json throws on such text
// by default. The store has to save the key all the same. There is no reload here, so the value
// checked is the one in memory.
TEST_F(PrefsTest, KeyWithInvalidUtf8IsStoredNotThrown) {
  const std::string key = "bad\xff";
  EXPECT_NO_THROW(Prefs::setInt(key, 1));
  EXPECT_TRUE(Prefs::lastWriteSucceeded());
  EXPECT_EQ(Prefs::getInt(key), 1);
}

// No reload is called: changing the directory must by itself make the store drop the old values
// and read the new place. The 3 found on return shows that the 9 went only to the other directory.
TEST_F(PrefsTest, ChangingTheDataDirectoryLoadsThatDirectorysFile) {
  Prefs::setInt("LevelSaving", 3);
  engine::DataDir::set(m_Root / "other");
  EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
  Prefs::setInt("LevelSaving", 9);
  engine::DataDir::set(m_Dir);
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 3);
}

TEST_F(PrefsTest, LeftoverTemporaryFromACrashLeavesOldContent) {
  Prefs::setInt("LevelSaving", 4);
  // A crash between writing the temporary and the rename leaves this behind.
  scratch::spit(m_Dir / ".prefs.json.tmp-Ab12Cd", "{\"LevelSaving\": 5");
  Prefs::reload();
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 4);
  // The stray temporary must be gone by now, not merely ignored, or such files would pile up.
  EXPECT_EQ(listDir(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, FailedWriteKeepsValueInMemoryAndOldContentOnDisk) {
  Prefs::setInt("LevelSaving", 2);
  const std::string before = scratch::slurp(file());
  scratch::LogCapture log;
  // Armed after the first write, so the 2 is safely on disk and the write of 3 is the one that
  // fails. The failure is used up by that write, which is why the Coin write below succeeds
  // without a reset.
  AtomicFile::failNextWriteAt(AtomicFile::Step::Sync);  // e.g. the disk filled up
  Prefs::setInt("LevelSaving", 3);
  EXPECT_FALSE(Prefs::lastWriteSucceeded());
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 3);
  EXPECT_EQ(scratch::slurp(file()), before);
  ASSERT_EQ(log.at(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.at(LogLevel::Error)[0].text.find("Preferences not saved"), std::string::npos);

  // The next successful write carries everything held in memory.
  Prefs::setInt("Coin", 5);
  EXPECT_TRUE(Prefs::lastWriteSucceeded());
  // Reading from disk again proves that the 3, whose own write failed, was saved along with Coin.
  Prefs::reload();
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 3);
  EXPECT_EQ(Prefs::getInt("Coin"), 5);
}

TEST_F(PrefsTest, UnwritableDataDirectoryNeverCrashes) {
  scratch::spit(m_Root / "plainfile", "x");
  // The capture starts before the directory changes because the first of the two expected errors
  // is about the directory itself.
  scratch::LogCapture log;
  engine::DataDir::set(m_Root / "plainfile");  // a file where the directory should be
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
  Prefs::setInt("LevelSaving", 6);
  // The value cannot reach the disk, but the running game must still read back what it set.
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 6);
  EXPECT_FALSE(Prefs::lastWriteSucceeded());
  // One line for the directory, one for the write; nothing is taken for a damaged file.
  const auto errors = log.at(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].text.find("Data directory"), std::string::npos) << errors[0].text;
  EXPECT_NE(errors[1].text.find("Preferences not saved"), std::string::npos) << errors[1].text;
  EXPECT_EQ(scratch::slurp(m_Root / "plainfile"), "x");
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndTheGameStartsOnDefaults) {
  // The limit comes from the reader itself, so the oversized case stays oversized if the limit
  // changes. Its text is 17 characters, then limit spaces, then a brace: limit + 18 bytes of valid
  // JSON that only the size rule can refuse.
  const auto limit = static_cast<std::size_t>(engine::FileReader::limit(engine::FileKind::Prefs));
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"bad JSON", "{\"LevelSaving\": 4"},
      {"empty file", ""},
      {"not an object", "[1, 2, 3]"},
      {"number beyond double range", "{\"Coin\": -0.5e400}"},
      {"nested past the limit", std::string(300, '[') + std::string(300, ']')},
      // Parses, but is larger than any file of ours could be: a million keys would be saved again
      // on every change.
      {"larger than a preferences file may be",
       "{\"LevelSaving\": 4" + std::string(limit, ' ') + "}"},
  };
  // prefs.json.corrupt-20261222T210600Z, possibly with "-1", "-2"... after it.
  auto isAsideName = [](const std::string& name) {
    // The pattern is 35 characters long, and each 9 in it matches any digit. A name of exactly 35
    // characters has to match it throughout; a longer one must also continue with a dash, as in
    // "...210600Z-1". Shorter names are refused first, so the substring always has the full
    // length.
    const std::string_view stamp = "prefs.json.corrupt-99999999T999999Z";
    return name.size() >= stamp.size() &&
           scratch::matchesDigits(std::string_view(name).substr(0, stamp.size()), stamp) &&
           (name.size() == stamp.size() || name[stamp.size()] == '-');
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& n : listDir()) std::filesystem::remove_all(m_Dir / n);
    scratch::spit(file(), c.content);
    Prefs::reload();

    scratch::LogCapture log;
    // This first access reads the file and moves it aside, so it has to come after the capture was
    // made.
    EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
    EXPECT_FALSE(Prefs::hasKey("Coin"));
    EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
    ASSERT_EQ(log.at(LogLevel::Error).size(), 1u);
    // Three lookups have run by now and there is still one line, so the damaged file was handled
    // once and not again at each access.
    EXPECT_EQ(log.lines.size(), 1u);

    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(isAsideName(aside[0])) << aside[0];
    EXPECT_NE(log.lines[0].text.find(aside[0]), std::string::npos) << log.lines[0].text;
    // The original name must be free, or the next start would meet the same damaged file again.
    EXPECT_FALSE(std::filesystem::exists(file()));

    // A later write makes a fresh file; the damaged one stays as it was.
    Prefs::setInt("LevelSaving", 2);
    EXPECT_EQ(nlohmann::json::parse(scratch::slurp(file())), (nlohmann::json{{"LevelSaving", 2}}));
    // Compared byte for byte: the aside copy is what a player could still recover values from.
    EXPECT_EQ(scratch::slurp(m_Dir / aside[0]), c.content);
  }
}

TEST_F(PrefsTest, AFileThatNeverEndsIsSetAsideAndTheGameStartsAndSaves) {
  // A FIFO, or a link to /dev/zero: reading either would hang or fill memory. The name is moved
  // aside (the node itself is not touched) and a fresh file takes its place.
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0); },
      [&] { std::filesystem::create_symlink("/dev/zero", file()); },
  };
  for (const auto& make : makers) {
    // remove_all does not follow symbolic links, so in the second round or later it removes a link
    // and not what the link points to.
    for (const auto& n : listDir()) std::filesystem::remove_all(m_Dir / n);
    make();
    // symlink_status describes the name itself and does not follow a link, so this records "FIFO"
    // or "symlink" for the comparison after the move.
    const auto type = std::filesystem::symlink_status(file()).type();
    Prefs::reload();
    scratch::LogCapture log;
    EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("moved it aside"), std::string::npos) << log.lines[0].text;
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The same type under the new name shows a rename. A copy would have had to read the endless
    // content.
    EXPECT_EQ(std::filesystem::symlink_status(m_Dir / aside[0]).type(), type);
    Prefs::setInt("LevelSaving", 2);
    EXPECT_TRUE(Prefs::lastWriteSucceeded());
    EXPECT_EQ(nlohmann::json::parse(scratch::slurp(file())), (nlohmann::json{{"LevelSaving", 2}}));
  }
}

TEST_F(PrefsTest, ManyBadValuesAreOneWarningForTheFile) {
  nlohmann::json doc = {{"Coin", 9}};
  // With Coin this makes 2001 keys, 2000 of them odd, the numbers checked in the warning and in
  // the saved file.
  for (int i = 0; i < 2000; ++i) doc["odd" + std::to_string(i)] = "x";
  scratch::spit(file(), doc.dump());
  Prefs::reload();
  scratch::LogCapture log;
  EXPECT_EQ(Prefs::getInt("Coin"), 9);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("2000 keys hold values that are not 32-bit integers"),
            std::string::npos)
      << log.lines[0].text;
  Prefs::setInt("Coin", 10);  // the odd keys are kept
  EXPECT_EQ(nlohmann::json::parse(scratch::slurp(file())).size(), 2001u);
}

// Damage to one value must not cost the player the rest. The file stays in place, the bad key
// counts as absent and its neighbours read normally. The numeric cases sit just outside the ranges
// that matter: 4294967296 is 2^32, which cut to 32 bits would read as 0, and -2147483649 is
// INT_MIN - 1, which would wrap to INT_MAX.
TEST_F(PrefsTest, OneBadValueReadsAsTheDefaultAndEveryOtherKeyKeepsItsValue) {
  struct Case {
    const char* what;
    const char* value;
  };
  const Case cases[] = {
      {"string value", "\"3\""}, {"float value", "4.5"},         {"boolean value", "true"},
      {"null value", "null"},    {"too large", "4294967296"},    {"too small", "-2147483649"},
      {"array value", "[4]"},    {"object value", "{\"n\": 4}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& n : listDir()) std::filesystem::remove_all(m_Dir / n);
    const std::string text =
        std::string("{\"LevelSaving\": ") + c.value + ", \"Coin\": 50, \"Music\": 0}";
    scratch::spit(file(), text);
    Prefs::reload();
    scratch::LogCapture log;
    // The key is in the file, but a value that is not a 32-bit integer makes it count as missing.
    EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
    EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
    EXPECT_EQ(Prefs::getInt("Coin"), 50);
    EXPECT_EQ(Prefs::getInt("Music", 1), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("\"LevelSaving\" holds"), std::string::npos)
        << log.lines[0].text;
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(scratch::slurp(file()), text);  // reading changes nothing

    // Other writes keep the odd value as it was; setting the key replaces it.
    Prefs::setInt("Coin", 60);
    auto doc = nlohmann::json::parse(scratch::slurp(file()));
    // Compared as parsed JSON, since saving lays the nested cases out over several lines.
    EXPECT_EQ(doc["LevelSaving"], nlohmann::json::parse(c.value));
    EXPECT_EQ(doc["Coin"], 60);
    // Only an explicit set of this key may drop the odd value; the reload then shows that the file
    // holds a plain 3.
    Prefs::setInt("LevelSaving", 3);
    Prefs::reload();
    EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 3);
    EXPECT_EQ(Prefs::getInt("Music", 1), 0);
  }
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftAloneAndTheRunPlaysWithoutSaving) {
  // A directory where the file should be: it opens but does not read, as a file without read
  // permission would (the tests run as root, which reads everything).
  std::filesystem::create_directories(file() / "junk");
  // The store has not been read yet in this test, so the capture sees the message of the first
  // load.
  scratch::LogCapture log;
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
  Prefs::setInt("LevelSaving", 2);
  // A second write that cannot be saved, to show that the log line is not repeated for each one.
  Prefs::setInt("Coin", 7);
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 2);  // this run still sees its own progress
  EXPECT_FALSE(Prefs::lastWriteSucceeded());
  EXPECT_FALSE(Prefs::savesToDisk());
  ASSERT_EQ(log.lines.size(), 1u);  // said once
  EXPECT_NE(log.lines[0].text.find("cannot be read"), std::string::npos) << log.lines[0].text;
  EXPECT_NE(log.lines[0].text.find("plays without saving"), std::string::npos) << log.lines[0].text;
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(std::filesystem::is_directory(file() / "junk"));
}

TEST_F(PrefsTest, ASecondCopyOnTheSameDataDirectoryPlaysWithoutSaving) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "one wasm process has no second copy to lock out; the web page's tabs are tested "
                  "in tests/web";
#endif
  // A separate directory is needed because the fixture's engine is already using m_Dir.
  const std::filesystem::path shared = m_Root / "shared";
  std::filesystem::create_directories(shared);
  scratch::spit(shared / "prefs.json", "{\"LevelSaving\": 31}");
  // A flock belongs to the open file description, so a second open of the directory conflicts even
  // inside one process. The lock must be taken before DataDir::set below, or the engine would get
  // it first.
  const int other = scratch::holdDataDirectory(shared);  // the first copy, still running
  ASSERT_GE(other, 0);
  scratch::LogCapture log;
  engine::DataDir::set(shared);
  EXPECT_TRUE(engine::DataDir::heldByAnotherCopy());
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 31);
  Prefs::setInt("LevelSaving", 2);
  Prefs::setInt("LevelSaving", 3);
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 3);
  EXPECT_FALSE(Prefs::savesToDisk());
  // The level 31 belongs to the first copy; the two writes above must not reach its file.
  EXPECT_EQ(scratch::slurp(shared / "prefs.json"), "{\"LevelSaving\": 31}");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("Another copy of the game is using the data directory"),
            std::string::npos);
  ::close(other);

  // Once the directory is free, the next game to take it saves again.
  engine::DataDir::set(m_Dir);
  // Going by way of m_Dir makes this a real change of directory, so the lock is tried again now
  // that the descriptor is closed.
  engine::DataDir::set(shared);
  EXPECT_FALSE(engine::DataDir::heldByAnotherCopy());
  Prefs::setInt("LevelSaving", 4);
  EXPECT_EQ(nlohmann::json::parse(scratch::slurp(shared / "prefs.json"))["LevelSaving"], 4);
}

// The table fixes the rule from both sides. Letter case is ignored, and temporaries and names that
// go on after a dot are reserved too. A longer extension (prefs.jsonx), a longer stem
// (myprefs.json) or a shorter extension (analytics.json) is not.
TEST(DataDirNames, TheDirectorysOwnFilesAreReserved) {
  const struct {
    const char* name;
    bool reserved;
  } cases[] = {
      {"prefs.json", true},
      {"analytics.jsonl", true},
      {".prefs.json.tmp-Ab12Cd", true},
      {"prefs.json.corrupt-20261222T210600Z", true},
      {"analytics.jsonl.corrupt-x", true},
      {".analytics.jsonl.tmp-XXXXXX", true},
      {"PREFS.JSON", true},
      {"Prefs.Json.tmp", true},
      {"prefs.jsonx", false},
      {"myprefs.json", false},
      {"save1.json", false},
      {"analytics.json", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::DataDir::isReservedName(c.name), c.reserved) << c.name;
}

TEST_F(PrefsTest, SecondDamagedFileInTheSameSecondGetsItsOwnAsideName) {
  // The two rounds normally fall in one second and so want the same stamped name. If the clock
  // ticks between them the names differ anyway, and the test still holds.
  for (int i = 0; i < 2; ++i) {
    scratch::spit(file(), "garbage " + std::to_string(i));
    Prefs::reload();
    scratch::LogCapture log;
    // The answer does not matter: the lookup is there to make the store read the file and set it
    // aside.
    Prefs::hasKey("x");
  }
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{scratch::slurp(m_Dir / aside[0]),
                                    scratch::slurp(m_Dir / aside[1])};
  // Which copy got which name is not part of the rule, so the contents are sorted before
  // comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}
