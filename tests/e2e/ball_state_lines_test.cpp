// The game binary, headless, on the tutorial level: a scripted drag takes the hanging ball, and
// the --state-every lines and event lines report the score block, the ball and its holder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_process.h"

namespace {

using Json = nlohmann::json;

class BallStateLines : public ::testing::Test {
 protected:
  int run(const std::string& script, int level) {
    const auto file = m_Dir / "script.txt";
    std::ofstream(file) << script;
    return testsupport::forEachGameLine(
        "--headless --level " + std::to_string(level) + " --script " + file.string() +
            " --state-every 10 --log-level error --data-dir " + (m_Dir / "data").string(),
        [&](const std::string& line) {
          Json j = Json::parse(line, nullptr, false);
          if (j.is_discarded()) return;
          if (j.contains("event"))
            m_Events.push_back(j);
          else if (j.contains("t"))
            m_States.push_back(j);
        });
  }
  // The frame of the first event of that name (and argument, when given), or -1.
  int64_t frameOf(const std::string& name, const Json& arg = nullptr) const {
    for (const Json& e : m_Events)
      if (e["event"] == name && (arg.is_null() || e["arg"] == arg))
        return e["frame"].get<int64_t>();
    return -1;
  }

  testsupport::ScratchDir m_Dir{"ballstate"};
  std::vector<Json> m_Events, m_States;
};

TEST_F(BallStateLines, ATakeIsReportedAndTheBallShowsItsHolder) {
  // Close the start popup, then drag the left hand up and out to the ball hanging beside it.
  ASSERT_EQ(run("wait 2.6\ntap 270 300\nwait 1\ndown hand0\nmoveby -110 110\nwait 0.6\nup\nwait "
                "1\nquit\n",
                1),
            0);
  ASSERT_FALSE(m_States.empty());
  const Json& first = m_States.front();
  EXPECT_EQ(first["score"], Json::parse(R"({"block":"Training","player":0,"enemy":0,"needed":1})"));
  EXPECT_EQ(first["ball"],
            Json::parse(R"({"pos":[-2.4,10.6,0.0],"canTake":true,"visible":true,"holder":null})"));
  const int64_t taken = frameOf("onTaken", "player");
  ASSERT_GT(taken, 0) << "the hand never took the ball";
  EXPECT_EQ(frameOf("TutorialBall.onTaken"), taken);
  EXPECT_EQ(frameOf("onReleasedBall"), -1);
  for (const Json& s : m_States) {
    SCOPED_TRACE(s["frame"].dump());
    EXPECT_EQ(s["ball"]["holder"],
              s["frame"].get<int64_t>() >= taken ? Json("player") : Json(nullptr));
    EXPECT_EQ(s["score"]["player"], 0);
  }
}

TEST_F(BallStateLines, ACompetitionLevelShowsBothSidesAndTheNeededScore) {
  ASSERT_EQ(run("wait 1\nquit\n", 5), 0);
  ASSERT_FALSE(m_States.empty());
  EXPECT_EQ(m_States.back()["score"],
            Json::parse(R"({"block":"Competition","player":0,"enemy":0,"needed":2})"));
  EXPECT_EQ(m_States.back()["ball"]["holder"], nullptr);
}

}  // namespace
