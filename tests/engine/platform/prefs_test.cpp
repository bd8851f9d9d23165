#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>

#include "engine/platform/atomic_file.h"
#include "tests/engine/platform/scratch.h"

using engine::AtomicFile;
using engine::LogLevel;
using engine::Prefs;

class PrefsTest : public scratch::DataDirTest {
 protected:
  void TearDown() override {
    AtomicFile::failNextWriteAt(AtomicFile::Step::None);
    DataDirTest::TearDown();
  }
  std::filesystem::path file() const { return dir / "prefs.json"; }
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& n : listDir())
      if (n.rfind("prefs.json.corrupt-", 0) == 0) out.push_back(n);
    return out;
  }
};

TEST_F(PrefsTest, FirstRunHasDefaultsAndWritesNothing) {
  scratch::LogCapture log;
  EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
  EXPECT_EQ(Prefs::getInt("Coin"), 0);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(listDir().empty());
}

TEST_F(PrefsTest, ValuesSurviveAReloadAndTheFileIsPlainJson) {
  Prefs::setInt("LevelSaving", 7);
  Prefs::setInt("Coin", INT_MAX);
  Prefs::setInt("Music", 0);
  Prefs::setInt("Debt", INT_MIN);
  Prefs::setInt("LevelSaving", 8);
  EXPECT_TRUE(Prefs::lastWriteSucceeded());

  Prefs::reload();
  EXPECT_TRUE(Prefs::hasKey("Music"));
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 8);
  EXPECT_EQ(Prefs::getInt("Coin"), INT_MAX);
  EXPECT_EQ(Prefs::getInt("Music", 1), 0);
  EXPECT_EQ(Prefs::getInt("Debt"), INT_MIN);

  auto doc = nlohmann::json::parse(scratch::slurp(file()));
  EXPECT_EQ(doc, (nlohmann::json{{"Coin", INT_MAX}, {"Debt", INT_MIN}, {"LevelSaving", 8}, {"Music", 0}}));

  Prefs::deleteKey("Music");
  Prefs::reload();
  EXPECT_FALSE(Prefs::hasKey("Music"));
  Prefs::deleteAll();
  Prefs::reload();
  EXPECT_FALSE(Prefs::hasKey("Coin"));
  EXPECT_EQ(scratch::slurp(file()), "{}\n");
}

TEST_F(PrefsTest, KeyWithInvalidUtf8IsStoredNotThrown) {
  const std::string key = "bad\xff";
  EXPECT_NO_THROW(Prefs::setInt(key, 1));
  EXPECT_TRUE(Prefs::lastWriteSucceeded());
  EXPECT_EQ(Prefs::getInt(key), 1);
}

TEST_F(PrefsTest, ChangingTheDataDirectoryLoadsThatDirectorysFile) {
  Prefs::setInt("LevelSaving", 3);
  engine::DataDir::set(root / "other");
  EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
  Prefs::setInt("LevelSaving", 9);
  engine::DataDir::set(dir);
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 3);
}

TEST_F(PrefsTest, LeftoverTemporaryFromACrashLeavesOldContent) {
  Prefs::setInt("LevelSaving", 4);
  // A crash between writing the temporary and the rename leaves this behind.
  scratch::spit(dir / ".prefs.json.tmp-Ab12Cd", "{\"LevelSaving\": 5");
  Prefs::reload();
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 4);
  EXPECT_EQ(listDir(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, FailedWriteKeepsValueInMemoryAndOldContentOnDisk) {
  Prefs::setInt("LevelSaving", 2);
  const std::string before = scratch::slurp(file());
  scratch::LogCapture log;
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
  Prefs::reload();
  EXPECT_EQ(Prefs::getInt("LevelSaving"), 3);
  EXPECT_EQ(Prefs::getInt("Coin"), 5);
}

TEST_F(PrefsTest, UnwritableDataDirectoryNeverCrashes) {
  scratch::spit(root / "plainfile", "x");
  scratch::LogCapture log;
  engine::DataDir::set(root / "plainfile");  // a file where the directory should be
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
  Prefs::setInt("LevelSaving", 6);
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 6);
  EXPECT_FALSE(Prefs::lastWriteSucceeded());
  // One line for the directory, one for the write; nothing is taken for a damaged file.
  const auto errors = log.at(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].text.find("Data directory"), std::string::npos) << errors[0].text;
  EXPECT_NE(errors[1].text.find("Preferences not saved"), std::string::npos) << errors[1].text;
  EXPECT_EQ(scratch::slurp(root / "plainfile"), "x");
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndTheGameStartsOnDefaults) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"bad JSON", "{\"LevelSaving\": 4"},
      {"empty file", ""},
      {"not an object", "[1, 2, 3]"},
      {"string value", "{\"LevelSaving\": \"4\"}"},
      {"float value", "{\"LevelSaving\": 4.5}"},
      {"boolean value", "{\"Music\": true}"},
      {"null value", "{\"Music\": null}"},
      {"too large", "{\"Coin\": 4294967296}"},
      {"too small", "{\"Coin\": -2147483649}"},
      {"one bad among good", "{\"Coin\": 3, \"LevelSaving\": [4]}"},
  };
  // prefs.json.corrupt-20261222T210600Z, possibly with "-1", "-2"... after it.
  auto isAsideName = [](const std::string& name) {
    const std::string_view stamp = "prefs.json.corrupt-99999999T999999Z";
    return name.size() >= stamp.size() && scratch::matchesDigits(std::string_view(name).substr(0, stamp.size()), stamp) &&
           (name.size() == stamp.size() || name[stamp.size()] == '-');
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& n : listDir()) std::filesystem::remove_all(dir / n);
    scratch::spit(file(), c.content);
    Prefs::reload();

    scratch::LogCapture log;
    EXPECT_FALSE(Prefs::hasKey("LevelSaving"));
    EXPECT_FALSE(Prefs::hasKey("Coin"));
    EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
    ASSERT_EQ(log.at(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);

    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(isAsideName(aside[0])) << aside[0];
    EXPECT_NE(log.lines[0].text.find(aside[0]), std::string::npos) << log.lines[0].text;
    EXPECT_FALSE(std::filesystem::exists(file()));

    // A later write makes a fresh file; the damaged one stays as it was.
    Prefs::setInt("LevelSaving", 2);
    EXPECT_EQ(nlohmann::json::parse(scratch::slurp(file())), (nlohmann::json{{"LevelSaving", 2}}));
    EXPECT_EQ(scratch::slurp(dir / aside[0]), c.content);
  }
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideToo) {
  std::filesystem::create_directories(file() / "junk");  // a directory where the file should be
  scratch::LogCapture log;
  EXPECT_EQ(Prefs::getInt("LevelSaving", 1), 1);
  EXPECT_EQ(log.at(LogLevel::Error).size(), 1u);
  ASSERT_EQ(asideFiles().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(dir / asideFiles()[0] / "junk"));
  Prefs::setInt("LevelSaving", 2);
  EXPECT_TRUE(Prefs::lastWriteSucceeded());
}

TEST_F(PrefsTest, SecondDamagedFileInTheSameSecondGetsItsOwnAsideName) {
  for (int i = 0; i < 2; ++i) {
    scratch::spit(file(), "garbage " + std::to_string(i));
    Prefs::reload();
    scratch::LogCapture log;
    Prefs::hasKey("x");
  }
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{scratch::slurp(dir / aside[0]), scratch::slurp(dir / aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}
