/*
 * Checks what hazards do to the climbing figure and how the moving ones travel. The damage tests
 * load a small level, hang the figure by both hands and move a trigger blade onto chosen
 * colliders, then read the hands' grip, the fall flag and the recorded events. The motion tests
 * build one hazard from JSON, run frames for known times and compare the pose of the hazard or its
 * named child with the expected point of the cycle. Bad timings must warn and leave the object
 * where it was.
 */
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/obstacles/obstacle.h"

#include "engine/core/reflect.h"
#include "game/obstacles/obstacle_simple_rotator.h"
#include "game/obstacles/small_moving_grinder.h"
#include "game/obstacles/swing_axe.h"
#include "tests/game/player/climbing_fixture.h"

using namespace game;

using namespace climbtest;
using engine::LogLevel;

// Counts trigger contacts on its object.
class TouchProbe : public engine::Component {
  ENGINE_COMPONENT(TouchProbe, engine::Component)
 public:
  void onTriggerEnter(engine::Collider&) override { ++touches; }
  int touches = 0;
};
ENGINE_TYPE(TouchProbe, "TouchProbe") {}

namespace {

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees.
bool sameRotation(const glm::quat& a, const glm::quat& b) {
  return std::abs(glm::dot(a, b)) > 0.9999f;
}
glm::quat euler(float x, float y, float z) { return engine::quatFromEuler({x, y, z}); }

// ---- Damage -----------------------------------------------------------------------------------

class ObstacleDamageTest : public ClimbingTest {
 protected:
  void SetUp() override {
    ClimbingTest::SetUp();
    // Registered before the level loads, because the glove's JSON below names this type.
    engine::addTypes<TouchProbe>();
    // Parked at y = -20, far below the figure at y = 5, so nothing is touched until a test moves
    // it.
    Json blade = {{"name", "Blade"},
                  {"position", {0, -20, 0}},
                  {"components",
                   {{{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}},
                    {{"type", "Obstacle"}}}}};
    // A collider below the right hand whose body part is the hand, not its own object.
    Json figure = miniFigure("Figure", {0, 5, 0});
    figure["children"][3]["children"].push_back(
        {{"name", "Glove"},
         {"position", {0.6, 0, 0}},
         {"components",
          {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "SphereCollider"}, {"radius", 0.1}},
           {{"type", "TouchProbe"}}}}});
    testLevel("mini", miniLevel("Mini", {figure, miniHold("HoldL", {-1, 5, 0}),
                                         miniHold("HoldR", {1, 5, 0}), blade}));
    services({"test/mini.json"});
    ASSERT_TRUE(loadLevel(1));
    m_Body = level()->Player();
    CameraManager::onFocusOnPlayer.clear();  // no start jump: the figure hangs frozen on its holds
    // Both hands must really hold, or the checks for letting go would pass without any contact. A
    // failed assertion in SetUp also keeps the test body from running.
    for (int i = 0; i < 2; ++i) {
      bool wasSticked = false;
      hand(i)->Stick(wasSticked);
      ASSERT_TRUE(wasSticked);
    }
    blade = nullptr;
    m_BladeT = &level()->transform().find("Blade")->gameObject()->transform();
    // Drops the events raised while loading and taking hold, so each test sees just its own.
    takeEvents();
  }
  // Puts the blade on a point; the next physics step sees the contact.
  void bladeAt(glm::vec3 p) {
    m_BladeT->setPosition(p);
    // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s; a single frame of
    // 1/60 s might contain none.
    frames(3);
  }

  PlayerMainBodyPart* m_Body = nullptr;
  engine::Transform* m_BladeT = nullptr;
};

TEST_F(ObstacleDamageTest, ATouchMakesTheFigureLetGoAndFallOnceAndALaterTouchedHandStillLetsGo) {
  // Only the right hand is touched, yet both let go: the first damage makes the whole figure fall
  // and reports it once.
  bladeAt(hand(1)->transform().position());
  EXPECT_FALSE(hand(0)->IsSticked());
  EXPECT_FALSE(hand(1)->IsSticked());
  EXPECT_TRUE(m_Body->isFallen());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onCriticalDamage(Figure)"});
  // The blade has to leave first, since a trigger reports entering, not staying.
  bladeAt({0, -20, 0});

  // The figure takes hold again; the next touch makes the touched hand let go, but no new fall.
  bool wasSticked = false;
  hand(0)->Stick(wasSticked);
  ASSERT_TRUE(wasSticked);
  hand(1)->Stick(wasSticked);
  ASSERT_TRUE(wasSticked);
  bladeAt(hand(0)->transform().position());
  EXPECT_FALSE(hand(0)->IsSticked());
  // The other hand keeps its hold, which separates this from the first touch: an already fallen
  // figure loses just the touched hand.
  EXPECT_TRUE(hand(1)->IsSticked());
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ObstacleDamageTest, OnlyACollidersOwnBodyPartIsHurt) {
  engine::Transform* glove =
      Extensions::FindingChildExtension::FindDeepChild(&level()->transform(), "Glove");
  ASSERT_TRUE(glove);
  // The radii 0.3 and 0.1 add up to 0.4, more than the offset of 0.25, so blade and glove overlap.
  // The offset points along +x, the side on which the glove was hung from the hand.
  bladeAt(glove->position() + glm::vec3(0.25f, 0, 0));  // touches the glove, not the hand
  // Proves that contact took place; without it the checks below would also hold for a blade that
  // missed.
  EXPECT_EQ(glove->gameObject()->getComponent<TouchProbe>()->touches, 1)
      << "the blade met the glove";
  EXPECT_TRUE(hand(0)->IsSticked());
  EXPECT_TRUE(hand(1)->IsSticked());
  EXPECT_FALSE(m_Body->isFallen());
  // Holds and other colliders are ignored too.
  bladeAt(level()->transform().find("HoldL")->position() + glm::vec3(0, -0.5f, 0));
  // The events were not taken in between, so this covers both the glove and the hold.
  EXPECT_TRUE(takeEvents().empty());
}

// ---- Motions ----------------------------------------------------------------------------------

class ObstacleMotionTest : public gametest::GameTest {
 protected:
  // One hazard object of the given components and its named child.
  void hazard(const std::string& components, const std::string& child = "",
              const std::string& childPose = "") {
    // childPose is a JSON fragment with its own leading comma, such as a position, spliced in
    // after the child's name.
    std::string childJson;
    if (!child.empty())
      childJson = R"(, "children": [{"name": ")" + child + R"(")" + childPose + "}]";
    loadScene(R"({"objects": [{"name": "Hazard", "components": [)" + components + "]" + childJson +
              "}]}");
    m_Root = engine::World::instance().findObject("Hazard");
    ASSERT_TRUE(m_Root);
    // Without a child the hazard itself is the object that moves. Both pointers belong to the
    // current scene, so hazard() is called again after each restart.
    target = child.empty() ? &m_Root->transform() : m_Root->transform().find(child);
  }
  // Hides the path of the same name in GameTest; within these tests m_Root is the hazard object.
  engine::GameObject* m_Root = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(ObstacleMotionTest, TheRotatorTurnsOnceAroundItsLocalYEachPeriodEitherWay) {
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise);
    restartEngine();
    hazard(
        std::string(R"({"type": "ObstacleSimpleRotator", "m_RotationTime": 2, "m_IsClockwise": )") +
        (clockwise ? "true" : "false") + "}");
    // A quarter of the 2 s period is 90 degrees, positive when clockwise.
    seconds(0.5);
    EXPECT_TRUE(sameRotation(target->localRotation(), euler(0, clockwise ? 90.0f : -90.0f, 0)));
    seconds(0.5);
    // Half a turn looks the same in both directions, so the quarter marks are what tell them
    // apart.
    EXPECT_TRUE(sameRotation(target->localRotation(), euler(0, 180, 0)));
    // 2.5 s in total is one and a quarter turns, back at the first quarter mark.
    seconds(1.5);  // loops on
    EXPECT_TRUE(sameRotation(target->localRotation(), euler(0, clockwise ? 90.0f : -90.0f, 0)));
    m_Root->setActive(false);
    // Compared exactly: an inactive rotator must not move even slightly.
    const glm::quat stopped = target->localRotation();
    seconds(0.5);
    EXPECT_EQ(target->localRotation(), stopped);
  }
}

TEST_F(ObstacleMotionTest, TheGrinderSlidesToTheMirroredPointAndBackRestingAtEach) {
  hazard(
      R"({"type": "SmallMovingGrinder", "m_MovingTime": 1, "m_FirstPointDelay": 0.5, "m_SecondPointDelay": 0.25})",
      "small moving grinder", R"(, "position": [1.5, 2, 0])");
  ASSERT_EQ(m_Root->getComponent<SmallMovingGrinder>()->target(), target);
  // The path runs from x = 1.5 to -1.5 in 1 s, so it crosses 0 at half time. Height is not
  // mirrored.
  seconds(0.5);
  EXPECT_NEAR(target->localPosition().x, 0.0f, 1e-4f);  // linear
  EXPECT_EQ(target->localPosition().y, 2.0f);
  seconds(0.5);
  EXPECT_NEAR(target->localPosition().x, -1.5f, 1e-4f);
  // The first delay of 0.5 s belongs to the mirrored point, and the second, 0.25 s, to the
  // starting point.
  seconds(0.5);  // resting at the mirrored point
  EXPECT_NEAR(target->localPosition().x, -1.5f, 1e-4f);
  seconds(1.0);
  EXPECT_NEAR(target->localPosition().x, 1.5f, 1e-4f);
  seconds(0.25 + 0.5);  // the rest at the start, then halfway out again
  EXPECT_NEAR(target->localPosition().x, 0.0f, 1e-3f);
  // Stopped halfway, it starts again from where it is.
  seconds(0.25);
  m_Root->setActive(false);
  // Three quarters of the way out, x is 1.5 - 0.75 x 3 = -0.75. Reactivating takes this as the new
  // start, so one second later the grinder stands at 0.75 and not at the old end of -1.5.
  const float x = target->localPosition().x;
  m_Root->setActive(true);
  seconds(1.0);
  EXPECT_NEAR(target->localPosition().x, -x, 1e-3f);
}

TEST_F(ObstacleMotionTest, AGrinderStartingAtZeroStaysButStillRests) {
  hazard(
      R"({"type": "SmallMovingGrinder", "m_MovingTime": 0.5, "m_FirstPointDelay": 0.5, "m_SecondPointDelay": 0.5})",
      "small moving grinder");
  // Zero mirrored is zero, so the slide has no length. Three seconds cover one and a half cycles
  // of two slides and two rests, which must run without a warning.
  seconds(3);
  EXPECT_EQ(target->localPosition(), glm::vec3(0));
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(ObstacleMotionTest, TheAxeSwingsThroughTheBottomAndComesBackTheSameWay) {
  hazard(R"({"type": "SwingAxe", "m_SwingTime": 1, "m_StandingDelay": 0.5})", "swing axe",
         R"(, "rotation": [0, 0, -90])");
  const glm::quat rest = euler(0, 0, -90), down = euler(0, 0, 0), side = euler(0, 0, 90),
                  up = euler(0, 0, 180);
  // The swing turns from -90 over 0 to 90 degrees in 1 s, so the bottom is reached at half time.
  seconds(0.5);
  EXPECT_TRUE(sameRotation(target->localRotation(), down));
  seconds(0.5);
  EXPECT_TRUE(sameRotation(target->localRotation(), side));
  seconds(0.5);  // standing
  EXPECT_TRUE(sameRotation(target->localRotation(), side));
  // Back to (0, 0, -90): a half turn either way; it goes back through the bottom, not over the top.
  seconds(0.5);
  EXPECT_TRUE(sameRotation(target->localRotation(), down));
  // A plain interpolation may take either way round for an exact half turn; this rules out the
  // path over the top.
  EXPECT_FALSE(sameRotation(target->localRotation(), up));
  seconds(0.5);
  EXPECT_TRUE(sameRotation(target->localRotation(), rest));
  // The cycle starts again after the second rest: 0.5 s standing, then half of the 1 s swing.
  seconds(0.5 + 0.5);  // standing, then the next swing halfway
  EXPECT_TRUE(sameRotation(target->localRotation(), down));
}

TEST(SwingAxeReturn, AHalfTurnBackGoesAgainstTheSwingAndOtherTurnsTakeTheShortWay) {
  struct Case {
    float fromZ, toZ;
    glm::vec3 turn;  // axis x angle, degrees
  };
  // The last three rows are ordinary short turns, including none at all. At 90.001 the shorter way
  // would be +179.999 degrees, yet the turn must stay negative, so a tiny rounding error at the
  // end of a swing cannot send the axe over the top.
  const Case cases[] = {
      {90, -90, {0, 0, -180}},  // exactly half a turn: back about -z
      {-90, 90, {0, 0, -180}},  // the same, whichever side it started
      {90.001f, -90, {0, 0, -180.001f}},
      {89.999f, -90, {0, 0, -179.999f}},
      {0, -90, {0, 0, -90}},
      {-100, -90, {0, 0, 10}},
      {-90, -90, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromZ << " -> " << c.toZ);
    // returnTurn gives axis times angle in radians; the cases are written in degrees.
    const glm::vec3 turn =
        glm::degrees(SwingAxe::returnTurn(euler(0, 0, c.fromZ), euler(0, 0, c.toZ)));
    EXPECT_NEAR(turn.x, c.turn.x, 2e-2f);
    EXPECT_NEAR(turn.y, c.turn.y, 2e-2f);
    EXPECT_NEAR(turn.z, c.turn.z, 2e-2f);
  }
}

TEST_F(ObstacleMotionTest, ZeroOrBadTimingsWarnAndDoNotHang) {
  struct Case {
    std::string components, child;
  };
  // A loop whose parts all last zero seconds would never use up a frame's time. The cases cover
  // zero, negative and left-out timings.
  const Case cases[] = {
      {R"({"type": "ObstacleSimpleRotator", "m_RotationTime": 0})", ""},
      {R"({"type": "ObstacleSimpleRotator", "m_RotationTime": -3, "m_IsClockwise": true})", ""},
      {R"({"type": "SmallMovingGrinder"})", "small moving grinder"},
      {R"({"type": "SwingAxe", "m_SwingTime": 0, "m_StandingDelay": 0})", "swing axe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    restartEngine();
    m_Logs.clear();
    hazard(c.components, c.child, R"(, "position": [1, 0, 0])");
    const glm::vec3 p = target->localPosition();
    const glm::quat q = target->localRotation();
    // Returning from these frames is itself the proof that nothing hangs; the pose must then be
    // exactly unchanged.
    frames(10);
    EXPECT_EQ(target->localPosition(), p);
    EXPECT_EQ(target->localRotation(), q);
    EXPECT_FALSE(logTexts(LogLevel::Warning).empty());
  }
  // A grinder that only rests is no hang either: it just waits.
  restartEngine();
  m_Logs.clear();
  hazard(R"({"type": "SmallMovingGrinder", "m_FirstPointDelay": 0.2})", "small moving grinder",
         R"(, "position": [1, 0, 0])");
  // 20 frames are about 0.33 s, longer than the 0.2 s rest. The grinder has no moving time and may
  // stand at either end, so only the distance from the centre is checked.
  frames(20);
  EXPECT_FLOAT_EQ(std::abs(target->localPosition().x), 1.0f);
  EXPECT_TRUE(m_Logs.empty());
}

}  // namespace
