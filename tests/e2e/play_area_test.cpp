// The game's levels are closed: a figure that lets go of everything lands on the floor inside the
// walls, can take a low hold again from there, and neither a shove nor a thrown ball leaves the
// play area.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "game/ball/ball.h"
#include "tests/game/player/climbing_fixture.h"

using namespace game;

using namespace climbtest;

namespace {

struct Area {
  const char* file;
  float left, right, ceiling;
};

class PlayArea : public ClimbingTest, public testing::WithParamInterface<Area> {
 protected:
  void start() {
    services({GetParam().file});
    ASSERT_TRUE(loadLevel(1));
    waitForJumpEnd();
    frames(30);
    m_Body = player();
    ASSERT_TRUE(m_Body);
  }
  // Every part of the figure inside the walls and over the floor.
  void expectInside(const char* what) {
    const Area a = GetParam();
    for (const auto& part : m_Body->bodyParts()) {
      const glm::vec3 p = part->transform().position();
      EXPECT_GT(p.x, a.left) << what << " " << part->gameObject()->name();
      EXPECT_LT(p.x, a.right) << what << " " << part->gameObject()->name();
      EXPECT_GT(p.y, -0.1f) << what << " " << part->gameObject()->name();
      EXPECT_LT(p.y, a.ceiling) << what << " " << part->gameObject()->name();
      // Between the unseen front pane and the wall.
      EXPECT_GT(p.z, -2.0f) << what << " " << part->gameObject()->name();
      EXPECT_LT(p.z, 0.75f) << what << " " << part->gameObject()->name();
    }
  }
  void fall() {
    hand(0)->UnStick();
    hand(1)->UnStick();
    seconds(4);
  }
  // The nearest low hold to a hand.
  engine::Transform* lowHoldNear(int i) const {
    engine::Transform* best = nullptr;
    float bestD = 1e9f;
    for (engine::Transform* c : level()->transform().children()) {
      if (c->gameObject()->name().rfind("LowHold", 0) != 0) continue;
      const float d = glm::length(c->position() - hand(i)->transform().position());
      if (d < bestD) bestD = d, best = c;
    }
    return best;
  }

  MainBodyPart* m_Body = nullptr;
};

TEST_P(PlayArea, AFigureThatFellLandsInsideAndTakesALowHoldAgain) {
  start();
  fall();
  expectInside("after the fall");
  EXPECT_LT(m_Body->transform().position().y, 1.5f);  // it lies or sits on the floor
  ASSERT_FALSE(hand(0)->IsSticked());
  ASSERT_FALSE(hand(1)->IsSticked());
  // Press the hand nearer to a low hold, drag it there, release.
  int i = glm::length(lowHoldNear(0)->position() - hand(0)->transform().position()) <
                  glm::length(lowHoldNear(1)->position() - hand(1)->transform().position())
              ? 0
              : 1;
  // As a person does: drag toward the hold (a free figure's hand is pushed along the drag), and
  // let go once the hand is over it.
  const glm::vec3 target = lowHoldNear(i)->position();
  const glm::vec2 pressedAt = screenOf(hand(i)->transform().position());
  pointerDown(pressedAt);
  float nearest = 1e9f;
  // The hand's grab point is what must come over the hold, not the hand's centre; the release
  // comes once it is there after a frame of pulling.
  for (int k = 0; k < 120; ++k) {
    const glm::vec3 to = target - hand(i)->handPoint()->position();
    pointerMove(pressedAt + glm::normalize(glm::vec2(to)) * 40.0f);
    frames(1);
    nearest = std::min(nearest, glm::length(glm::vec2(target - hand(i)->handPoint()->position())));
    if (glm::length(glm::vec2(target - hand(i)->handPoint()->position())) <= 0.3f) break;
  }
  const glm::vec3 releasedAt = hand(i)->handPoint()->position();
  pointerUp();
  frames(5);
  EXPECT_TRUE(hand(i)->IsSticked())
      << "hand " << i << " came within " << nearest << " of the hold; released at " << releasedAt.x
      << ", " << releasedAt.y << ", " << releasedAt.z << " for " << target.x << ", " << target.y;
}

TEST_P(PlayArea, AFigureStruckAsByAHazardFallsOntoTheFloorInside) {
  start();
  bool pane = false;
  for (engine::Transform* c : level()->transform().children())
    pane |= c->gameObject()->name() == "Front";
  if (!pane) GTEST_SKIP() << "the tutorial has no hazards and no front pane";
  // One hand lets go and takes hold again, as in a climb: from then on the hanging figure has
  // no depth constraint. A struck figure keeps the mass and the free depth it had while
  // hanging, so it tumbles toward the camera as it falls.
  hand(1)->UnStick();
  frames(5);
  bool stuck = false;
  hand(1)->Stick(stuck);
  frames(5);
  m_Body->OnHitObstacle(true);
  seconds(4);
  ASSERT_TRUE(m_Body->isFallen());
  expectInside("after the strike");
  EXPECT_LT(m_Body->transform().position().y, 1.5f);
  for (float side : {-1.0f, 1.0f}) {
    for (const auto& part : m_Body->bodyParts())
      if (engine::Rigidbody* rb = part->Rigidbody())
        rb->addImpulse(glm::vec3(side * 8.0f, 10.0f, -15.0f) * rb->mass());
    seconds(3);
    expectInside(side < 0 ? "struck and shoved left toward the camera"
                          : "struck and shoved right toward the camera");
  }
}

TEST_P(PlayArea, ShovesAndThrowsStayInside) {
  start();
  fall();
  for (float side : {-1.0f, 1.0f}) {
    for (const auto& part : m_Body->bodyParts())
      if (engine::Rigidbody* rb = part->Rigidbody())
        rb->addImpulse(glm::vec3(side * 20.0f, 15.0f, 0) * rb->mass());
    seconds(3);
    expectInside(side < 0 ? "shoved left" : "shoved right");
  }
  Ball* ball = level()->Ball();
  GameManager::onLevelStarted.raise();
  for (const glm::vec3 v : {glm::vec3(-30, 5, 0), glm::vec3(30, 5, 0), glm::vec3(3, 40, 0)}) {
    ball->transform().setPosition(level()->Ball()->startPosition() + glm::vec3(0, 1.5f, 0));
    frames(1);
    ball->Rigidbody()->setVelocity(v);
    seconds(3);
    const glm::vec3 p = ball->transform().position();
    EXPECT_GT(p.x, GetParam().left);
    EXPECT_LT(p.x, GetParam().right);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, GetParam().ceiling);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayArea,
                         testing::Values(Area{"levels/level_1.json", -6, 6, 18},
                                         Area{"levels/level_2.json", -9, 9, 18},
                                         Area{"levels/level_3.json", -9, 9, 18},
                                         Area{"levels/climb_1.json", -7, 7, 17.2f},
                                         Area{"levels/climb_2.json", -10, 10, 19},
                                         Area{"levels/gap.json", -9, 9, 19},
                                         Area{"levels/summit.json", -11, 11, 20}),
                         [](const testing::TestParamInfo<Area>& param) {
                           return "Level" + std::to_string(param.index + 1);
                         });

}  // namespace
