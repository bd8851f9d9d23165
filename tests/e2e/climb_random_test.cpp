// The real binary, headless, on the climbing levels under seeded random presses and drags:
// on every state line the figure holds together (joints closed, hands within reach of the
// chest), stays in front of the wall and keeps facing the camera.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A small generator of our own, so a seed means the same script everywhere.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  double uniform(double a, double b) { return a + (b - a) * (next() / 4294967296.0); }
  int range(int a, int b) {
    return a + static_cast<int>(next() % static_cast<uint32_t>(b - a + 1));
  }
};

// Presses on a hand (now and then on a random point), drags of up to a few hundred pixels
// either way, holds and releases, from the end of the start jump on.
std::string randomScript(uint64_t seed, double seconds, int width, int height) {
  Rng r(seed);
  std::ostringstream out;
  out << "wait 2.2\n";
  double t = 2.2;
  while (t < seconds - 1) {
    if (r.uniform(0, 1) < 0.15)
      out << "down " << r.range(0, width - 1) << " " << r.range(0, height - 1) << "\n";
    else
      out << "down hand" << r.range(0, 1) << "\n";
    const double drag = r.uniform(0.2, 1.5), hold = r.uniform(0, 0.6), rest = r.uniform(0.1, 0.8);
    out << "moveby " << r.range(-350, 350) << " " << r.range(-300, 400) << "\n";
    out << "wait " << drag << "\nwait " << hold << "\nup\nwait " << rest << "\n";
    t += drag + hold + rest;
  }
  out << "quit\n";
  return out.str();
}

struct GameRun {
  int code = -1;
  std::vector<Json> states;
  std::string errors;
};

GameRun runGame(const std::string& args) {
  const std::string cmd = std::string(GRIPDUNK_BINARY) + " " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') {
      r.errors += line + "\n";
      continue;
    }
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.contains("player") && j["player"].is_object())
      r.states.push_back(std::move(j));
  }
  return r;
}

Json readJson(const fs::path& p) {
  std::ifstream in(p);
  return Json::parse(in);
}

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 vec(const Json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>()}; }
double dist(V3 a, V3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

const Json* child(const Json& obj, const std::string& name) {
  if (!obj.contains("children")) return nullptr;
  for (const Json& c : obj["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// The longest a hand can be from the chest with its arm straight: chest to shoulder, plus
// shoulder to hand, out of the figure's template (its T-pose arm is straight).
double straightArmReach() {
  const Json fig = readJson(fs::path(GRIPDUNK_CONTENT_DIR) / "figures/player.json");
  const V3 spine = vec((*child(fig, "spine.004"))["position"]);
  const Json& upper = *child(fig, "UpperArm.R");
  V3 shoulder = vec(upper["position"]);
  for (const Json& c : upper["components"])
    if (c.value("type", "") == "RagdollJoint") {
      const V3 a = vec(c["anchor"]);
      shoulder = {shoulder.x + a.x, shoulder.y + a.y, shoulder.z + a.z};
    }
  const V3 hand = vec((*child(fig, "Hand.R"))["position"]);
  return dist(spine, shoulder) + dist(shoulder, hand);
}

struct Wall {
  double face = 0, halfWidth = 0, bottom = 0, top = 0;
};
// The face of the level's wall and its extent, from its collider.
Wall wallOf(const std::string& file) {
  const Json level = readJson(fs::path(GRIPDUNK_CONTENT_DIR) / "levels" / file);
  const Json* wall = child(level, "Wall");
  EXPECT_TRUE(wall) << file;
  Wall w;
  if (!wall) return w;
  const V3 at = vec((*wall)["position"]);
  const Json* face = child(*wall, "Face");
  EXPECT_TRUE(face) << file << " has no wall collider";
  if (!face) return w;
  const V3 local = vec((*face)["position"]);
  for (const Json& c : (*face)["components"])
    if (c.value("type", "") == "BoxCollider") {
      const V3 size = vec(c["size"]);
      w.face = at.z + local.z - size.z / 2;
      w.halfWidth = size.x / 2;
      w.bottom = at.y + local.y - size.y / 2;
      w.top = at.y + local.y + size.y / 2;
    }
  return w;
}

// Every ragdoll joint keeps its two anchors this close together, on every line.
constexpr double kJointTolerance = 0.05;
constexpr double kReachFactor = 1.15;
constexpr double kContactSlop = 0.05;  // a resting contact sinks in by a few millimetres
constexpr double kFacing = 45.0;
// The chest leans over at most to the horizontal; the limit is met softly (up to 126 degrees
// was seen under random input), and the figure is never upside down (180).
constexpr double kMaxRoll = 135.0;

struct Case {
  int level;
  const char* file;
  uint64_t seed;
};

class ClimbRandom : public testing::TestWithParam<Case> {};

TEST_P(ClimbRandom, TheFigureHoldsTogetherInFrontOfTheWall) {
  const Case c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("gd_climb_random_" + std::to_string(::getpid()) + "_" +
                                   std::to_string(c.level) + "_" + std::to_string(c.seed));
  fs::create_directories(dir / "data");
  const fs::path script = dir / "input.txt";
  std::ofstream(script) << randomScript(c.seed, 20.0, 540, 960);

  const GameRun run =
      runGame("--headless --level " + std::to_string(c.level) + " --script " + script.string() +
              " --state-every 1 --log-level error --data-dir " + (dir / "data").string());
  ASSERT_EQ(run.code, 0) << run.errors;
  ASSERT_GT(run.states.size(), 1000u) << run.errors;

  const double reach = kReachFactor * straightArmReach();
  const Wall wall = wallOf(c.file);
  double worstGap = 0, worstEnemyGap = 0, worstReach = 0, worstBack = -1e9, worstFacing = 0,
         worstRoll = 0;
  int failures = 0;
  for (const Json& s : run.states) {
    const Json& p = s["player"];
    const int frame = s["frame"].get<int>();
    const V3 spine = vec(p["spine"]);
    const double gap = p["gap"].get<double>();
    worstGap = std::max(worstGap, gap);
    if (gap > kJointTolerance && failures++ < 5)
      ADD_FAILURE() << "frame " << frame << ": a joint gapes " << gap;
    // The opponent's figure is built and simulated the same way.
    if (s.contains("enemy") && s["enemy"].is_object() && s["enemy"]["gap"].is_number()) {
      const Json& e = s["enemy"];
      const double enemyGap = e["gap"].get<double>();
      worstEnemyGap = std::max(worstEnemyGap, enemyGap);
      if (enemyGap > kJointTolerance && failures++ < 5)
        ADD_FAILURE() << "frame " << frame << ": a joint of the opponent gapes " << enemyGap;
      for (const Json& h : e["hands"]) {
        const double d = dist(vec(h["pos"]), vec(e["spine"]));
        worstReach = std::max(worstReach, d);
        if (d > reach && failures++ < 5)
          ADD_FAILURE() << "frame " << frame << ": an opponent's hand is " << d
                        << " from its chest";
      }
    }
    for (const Json& h : p["hands"]) {
      const double d = dist(vec(h["pos"]), spine);
      worstReach = std::max(worstReach, d);
      if (d > reach && failures++ < 5)
        ADD_FAILURE() << "frame " << frame << ": a hand is " << d << " from the chest";
    }
    // In front of the wall (not beside it, where the play area's own bounds take over).
    const bool before =
        std::abs(spine.x) < wall.halfWidth - 1.5 && spine.y > wall.bottom && spine.y < wall.top;
    if (before) {
      const double back = p["back"].get<double>();
      worstBack = std::max(worstBack, back);
      if (back > wall.face + kContactSlop && failures++ < 5)
        ADD_FAILURE() << "frame " << frame << ": a part reaches z " << back
                      << " behind the face at " << wall.face;
    }
    const double roll = p["roll"].get<double>();
    worstRoll = std::max(worstRoll, roll);
    if (roll > kMaxRoll && failures++ < 5)
      ADD_FAILURE() << "frame " << frame << ": the chest leans over by " << roll << " deg";
    const double facing = p["facing"].get<double>();
    worstFacing = std::max(worstFacing, facing);
    if (facing > kFacing && failures++ < 5)
      ADD_FAILURE() << "frame " << frame << ": the chest turns " << facing << " deg";
  }
  std::printf(
      "level %d seed %llu: %zu lines, widest joint gap %.3f (opponent %.3f, bound %.2f), hand to "
      "chest %.3f (both figures, bound %.3f), "
      "deepest reach %.3f (face %.3f), turn %.1f deg, lean %.1f deg\n",
      c.level, static_cast<unsigned long long>(c.seed), run.states.size(), worstGap, worstEnemyGap,
      kJointTolerance, worstReach, reach, worstBack, wall.face, worstFacing, worstRoll);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClimbRandom,
                         testing::Values(Case{1, "level_1.json", 11}, Case{2, "level_2.json", 19},
                                         Case{3, "level_3.json", 12}, Case{4, "climb_1.json", 13},
                                         Case{4, "climb_1.json", 14}, Case{5, "climb_2.json", 15},
                                         Case{6, "hazard_1.json", 17},
                                         // These pushed a part 0.25 to 0.37 into the face, the
                                         // figure pressed against the foot of the wall.
                                         Case{3, "level_3.json", 7}, Case{5, "climb_2.json", 5},
                                         Case{6, "hazard_1.json", 7}),
                         [](const testing::TestParamInfo<Case>& i) {
                           return "Level" + std::to_string(i.param.level) + "Seed" +
                                  std::to_string(i.param.seed);
                         });

// A hand pressed and pulled far beyond its reach (and held there) swings the figure round the
// holding hand; the chest leans over but never turns upside down (it did, by 180 degrees, for
// several of these pulls).
struct FarPull {
  int hand, dx, dy;
};

class ClimbFarPull : public testing::TestWithParam<FarPull> {};

TEST_P(ClimbFarPull, TheChestNeverTurnsUpsideDown) {
  const FarPull c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() /
      ("gd_climb_pull_" + std::to_string(::getpid()) + "_" + std::to_string(c.hand) + "_" +
       std::to_string(c.dx) + "_" + std::to_string(c.dy));
  fs::create_directories(dir / "data");
  std::ofstream(dir / "input.txt") << "wait 2.5\ndown hand" << c.hand << "\nmoveby " << c.dx << " "
                                   << c.dy << "\nwait 0.5\nwait 3\nup\nwait 1\nquit\n";
  const GameRun run =
      runGame("--headless --level 4 --script " + (dir / "input.txt").string() +
              " --state-every 1 --log-level error --data-dir " + (dir / "data").string());
  ASSERT_EQ(run.code, 0) << run.errors;
  ASSERT_GT(run.states.size(), 300u) << run.errors;
  double worst = 0;
  for (const Json& s : run.states) worst = std::max(worst, s["player"]["roll"].get<double>());
  EXPECT_LE(worst, kMaxRoll);
  std::printf("hand %d pulled by (%d, %d) px: the chest leans over by %.1f deg at most\n", c.hand,
              c.dx, c.dy, worst);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Pulls, ClimbFarPull,
                         testing::Values(FarPull{0, 900, 0}, FarPull{1, -900, 0},
                                         FarPull{0, 900, -900}, FarPull{1, -900, -900},
                                         FarPull{0, 500, -300}, FarPull{1, -500, -300},
                                         FarPull{0, 300, 600}, FarPull{1, 300, 600}),
                         [](const testing::TestParamInfo<FarPull>& i) {
                           return "Hand" + std::to_string(i.param.hand) + "_" +
                                  std::to_string(i.index);
                         });

}  // namespace
