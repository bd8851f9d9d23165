// tools/check-levels on a copy of the game's content cut down to a catalogue of two levels: a
// clean copy passes, and each kind of damage is named with its file and JSON path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs the tool on the given content with the built game binary. The two SDL variables apply to
// this command alone and let it run without a sound device or display. stderr joins the output, so
// the tests can search one text.
testsupport::CommandRun checkLevels(const fs::path& content) {
  const std::string tool = std::string(GRIPDUNK_TEST_DIR) + "/../tools/check-levels";
  const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + tool +
                              "' --content-only --binary '" + GRIPDUNK_BINARY + "' --content '" +
                              content.string() + "' 2>&1";
  return testsupport::runCommand(command);
}

// Gives each test its own full copy of the content, so damage never touches the repository's
// files.
class CheckLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy sits one level below the per-process folder, which is why setup and teardown remove
    // content.parent_path().
    content = fs::temp_directory_path() / ("gd_levels_" + std::to_string(::getpid())) / "content";
    fs::remove_all(content.parent_path());
    fs::create_directories(content.parent_path());
    fs::copy(std::string(GRIPDUNK_TEST_DIR) + "/../content", content, fs::copy_options::recursive);
    // Two levels: a competition arena and a training wall.
    json scene = json::parse(testsupport::slurp(content / "scene.json"));
    // Replaces the level list in the LevelManager component and leaves other objects alone.
    // value() with a default tolerates a component without a type.
    for (json& root : scene["objects"])
      if (root.contains("components"))
        for (json& c : root["components"])
          if (c.value("type", "") == "LevelManager")
            c["m_Levels"] = {"@levels/level_2.json", "@levels/gap.json"};
    testsupport::spit(content / "scene.json", scene.dump(1));
  }
  void TearDown() override { fs::remove_all(content.parent_path()); }

 public:
  // This and the members below are public because the damage functions reach them through a
  // CheckLevelsTest reference, and a class made by TEST_F may not use protected members of its
  // base that way.
  json level(const std::string& file) {
    return json::parse(testsupport::slurp(content / "levels" / file));
  }
  void save(const std::string& file, const json& j) {
    testsupport::spit(content / "levels" / file, j.dump(1));
  }
  // The index of the level root's child of that name.
  static size_t child(const json& lvl, const std::string& name) {
    // The index serves twice: to edit the JSON and to build the path expected in the message. A
    // missing name records a failure and returns 0, since gtest's fatal assertions need a function
    // that returns void.
    for (size_t i = 0; i < lvl["children"].size(); ++i)
      if (lvl["children"][i].value("name", "") == name) return i;
    ADD_FAILURE() << "no child " << name;
    return 0;
  }
  // Takes the level root or one of its children, and returns the first component of that type.
  static size_t component(const json& obj, const std::string& type) {
    for (size_t i = 0; i < obj["components"].size(); ++i)
      if (obj["components"][i].value("type", "") == type) return i;
    ADD_FAILURE() << "no component " << type;
    return 0;
  }

  fs::path content;
};

TEST_F(CheckLevelsTest, ACleanCatalogueHasNoContentErrors) {
  const testsupport::CommandRun run = checkLevels(content);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The count of 2 also confirms that the shortened level list was used.
  EXPECT_NE(run.output.find("0 content error(s) in 2 levels"), std::string::npos) << run.output;
}

TEST_F(CheckLevelsTest, EachDamageIsNamedWithItsFileAndJsonPath) {
  // Each damage function edits one level and returns the message it should cause. Building the
  // path from the indices it looked up keeps the case valid when children are reordered in the
  // content.
  struct Case {
    const char* what;
    std::function<std::string(CheckLevelsTest&)> damage;  // returns the line expected in the output
  };
  const Case cases[] = {
      {"a field the loader does not know",
       [](CheckLevelsTest& t) {
         json l = t.level("gap.json");
         const size_t floor = child(l, "Floor");
         // Relies on the Floor's first component being a BoxCollider, because the expected message
         // names that type.
         l["children"][floor]["components"][0]["sizee"] = 1;
         t.save("gap.json", l);
         return "levels/gap.json: children[" + std::to_string(floor) +
                "].components[0].sizee: unknown field of BoxCollider";
       }},
      {"a file that is not JSON",
       [](CheckLevelsTest& t) {
         // Cut off after the key, so there is no tree to point into and the path is "(root)".
         testsupport::spit(t.content / "levels/gap.json", "{\"name\": ");
         return std::string("levels/gap.json: (root): not JSON");
       }},
      {"a needed score out of range",
       [](CheckLevelsTest& t) {
         json l = t.level("level_2.json");
         const size_t goal = component(l, "LevelMainGoal");
         // 9 lies outside the 1 to 5 that the message gives for a Competition level.
         l["components"][goal]["NeededScoreAmount"] = 9;
         t.save("level_2.json", l);
         return "levels/level_2.json: components[" + std::to_string(goal) +
                "].NeededScoreAmount: a Competition level needs a score of 1 to 5, not 9";
       }},
      {"a defence hold that is not there",
       [](CheckLevelsTest& t) {
         json l = t.level("level_2.json");
         const size_t helper = child(l, "EnemyHelper");
         const size_t c = component(l["children"][helper], "EnemyLevelHelper");
         // Only entry 0 is replaced, so the path must end in [0].
         l["children"][helper]["components"][c]["m_DefenceStickables"][0] = "NoSuchHold";
         t.save("level_2.json", l);
         return "levels/level_2.json: children[" + std::to_string(helper) + "].components[" +
                std::to_string(c) +
                "].m_DefenceStickables[0]: no object \"NoSuchHold\" in the level";
       }},
      {"a hold out of reach of every other",
       [](CheckLevelsTest& t) {
         // In the middle of the hole carved out of the wall.
         json l = t.level("gap.json");
         // The list of key and value pairs becomes a JSON object, and the three numbers an array.
         // push_back puts the hold last, so its index is the new size minus 1: after 7 children it
         // is children[7].
         l["children"].push_back(
             {{"template", "figures/hold.json"}, {"name", "Lonely"}, {"position", {0.4, 10.8, 0}}});
         t.save("gap.json", l);
         return "levels/gap.json: children[" + std::to_string(l["children"].size() - 1) +
                "]: the hold \"Lonely\" cannot be reached from the floor";
       }},
      {"an opponent in a training level",
       [](CheckLevelsTest& t) {
         json l = t.level("gap.json");
         l["children"].push_back(
             {{"template", "figures/enemy.json"}, {"name", "Enemy"}, {"position", {2.5, 1.4, 0}}});
         t.save("gap.json", l);
         return "levels/gap.json: children[" + std::to_string(l["children"].size() - 1) +
                "]: a Training level has no opponent";
       }},
  };
  // Kept as raw text, so restoring gives back the exact files and not a reformatted dump.
  const std::string clean = testsupport::slurp(content / "levels/gap.json");
  const std::string clean2 = testsupport::slurp(content / "levels/level_2.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The damage must be done before the tool runs, and the call also yields the text to look for.
    const std::string expected = c.damage(*this);
    const testsupport::CommandRun run = checkLevels(content);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("content error: " + expected), std::string::npos) << run.output;
    // Both files are put back whichever one was damaged. The checks above are EXPECTs, so a failed
    // case still gets here and does not spoil the next.
    testsupport::spit(content / "levels/gap.json", clean);
    testsupport::spit(content / "levels/level_2.json", clean2);
  }
}

}  // namespace
