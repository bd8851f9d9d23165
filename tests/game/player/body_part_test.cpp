#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "tests/game/player/climbing_fixture.h"

using namespace climbtest;
using engine::RigidbodyConstraints;

namespace {

class BodyPartTest : public ClimbingTest {
 protected:
  // A figure at (0, 5, 0) whose hands start on two holds.
  void SetUp() override {
    ClimbingTest::SetUp();
    testLevel("mini",
              miniLevel("Mini", {miniFigure("Figure", {0, 5, 0}), miniHold("HoldL", {-1, 5, 0}),
                                 miniHold("HoldR", {1, 5, 0})}));
    services({"test/mini.json"});
    level = loadLevel(1);
    ASSERT_TRUE(level);
    m_Body = level->Player();
    ASSERT_TRUE(m_Body);
    m_Left = m_Body->StickableParts().at(0).get();
    m_Right = m_Body->StickableParts().at(1).get();
    // Only the camera's own focus would start a jump; these tests call Jump themselves.
    CameraManager::onFocusOnPlayer.clear();
  }

  std::vector<StickablePart*> sticked() const {
    std::vector<StickablePart*> out;
    for (const auto& h : m_Body->stickedHands()) out.push_back(h.get());
    return out;
  }
  // Ends a jump with the figure held still: no physics step runs while the game's time stands,
  // and the jump's delayed call runs on real time.
  void jumpInPlace(std::function<void()> onEnd = nullptr) {
    engine::Time::setTimeScale(0);
    m_Body->Jump(std::move(onEnd));
    seconds(1.05);
  }
  size_t voices() const { return engine::Audio::mixer().playingCount(); }

  Level* level = nullptr;
  MainBodyPart* m_Body = nullptr;
  StickablePart* m_Left = nullptr;
  StickablePart* m_Right = nullptr;
};

TEST_F(BodyPartTest, PartsStartFrozenAndFindTheirReferences) {
  EXPECT_EQ(m_Body->bodyParts().size(), 3u);  // the root itself and both hands
  EXPECT_EQ(m_Body->StickableParts().size(), 2u);
  ASSERT_TRUE(m_Body->Spine());
  EXPECT_EQ(m_Body->Spine()->gameObject()->name(), "spine.004");
  for (const auto& ref : m_Body->bodyParts()) {
    BodyPart* part = ref.get();
    ASSERT_TRUE(part->Rigidbody());
    EXPECT_TRUE(part->Rigidbody()->isKinematic());
    EXPECT_FALSE(part->Rigidbody()->useGravity());
    ASSERT_TRUE(part->hitVfx());
    EXPECT_TRUE(part->hitVfx()->transform().isChildOf(&part->transform()));
  }
  // The stick effect stays behind where it plays: it lives under the level.
  EXPECT_EQ(m_Left->stickVfx()->transform().parent(), &level->transform());
  EXPECT_EQ(m_Left->handPoint(), m_Left->transform().child(0));
}

TEST_F(BodyPartTest, MassAndConstraintFollowTheHoldingHandsOnceTheJumpHasEnded) {
  engine::Rigidbody* rb = m_Body->Rigidbody();
  bool wasSticked = false;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<StickablePart*> hands;
    float mass;
    RigidbodyConstraints constraints;
  };
  const std::vector<Step> steps = {
      // Before the jump has ended the list changes, mass and constraint do not.
      {"left sticks before the jump",
       [&] { m_Left->Stick(wasSticked); },
       {m_Left},
       7.0f,
       RigidbodyConstraints::None},
      {"the jump ends: every hand tries to stick",
       [&] { jumpInPlace(); },
       {m_Left, m_Right},
       7.0f,
       RigidbodyConstraints::None},
      {"left lets go", [&] { m_Left->UnStick(); }, {m_Right}, 3.125f, RigidbodyConstraints::None},
      {"the last hand lets go",
       [&] { m_Right->UnStick(); },
       {},
       15.0f,
       RigidbodyConstraints::FreezePositionZ},
      {"the first hand sticks again",
       [&] { m_Left->Stick(wasSticked); },
       {m_Left},
       3.125f,
       RigidbodyConstraints::None},
      {"a second stick event of the same hand",
       [&] { m_Left->onStick.raise(m_Left); },
       {m_Left},
       3.125f,
       RigidbodyConstraints::None},
      {"an unstick of a hand that is not listed still checks",
       [&] {
         rb->setMass(99.0f);
         m_Right->onUnstick.raise(m_Right);
       },
       {m_Left},
       3.125f,
       RigidbodyConstraints::None},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(sticked(), s.hands);
    EXPECT_EQ(m_Body->IsAllHandsReleased(), s.hands.empty());
    EXPECT_FLOAT_EQ(rb->mass(), s.mass);
    EXPECT_EQ(rb->constraints(), s.constraints);
  }
}

TEST_F(BodyPartTest, JumpWakesEveryPartAndEndsASecondLaterOnRealTime) {
  int ends = 0;
  m_Body->Jump([&] { ++ends; });
  for (const auto& ref : m_Body->bodyParts()) {
    engine::Rigidbody* rb = ref->Rigidbody();
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
    EXPECT_NEAR(rb->velocity().y, 30.0f / rb->mass(), 1e-3f);
  }
  // The game's time standing still does not hold the jump up.
  engine::Time::setTimeScale(0);
  seconds(0.95);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(m_Body->canCheck());
  seconds(0.1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(m_Body->canCheck());
  EXPECT_EQ(sticked(), (std::vector<StickablePart*>{m_Left, m_Right}));
  seconds(2);
  EXPECT_EQ(ends, 1);
}

TEST_F(BodyPartTest, JumpWithoutEndCallbackStillEnds) {
  jumpInPlace();
  EXPECT_TRUE(m_Body->canCheck());
  EXPECT_TRUE(m_Left->IsSticked());
}

TEST_F(BodyPartTest, JumpEndDoesNothingOnceTheFigureWentInactiveOrWasDestroyed) {
  engine::Time::setTimeScale(0);
  int ends = 0;
  m_Body->Jump([&] { ++ends; });
  seconds(0.5);
  m_Body->gameObject()->setActive(false);
  seconds(1);
  m_Body->gameObject()->setActive(true);
  seconds(1);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(m_Body->canCheck());
  EXPECT_FALSE(m_Left->IsSticked());

  m_Body->Jump([&] { ++ends; });
  seconds(0.5);
  engine::destroy(m_Body->gameObject());
  seconds(1);
  EXPECT_EQ(ends, 0);
}

TEST_F(BodyPartTest, ACriticalHitMakesTheWholeFigureFallOnce) {
  jumpInPlace();
  ASSERT_TRUE(m_Left->IsSticked() && m_Right->IsSticked());
  int damage = 0;
  m_Body->onCriticalDamage.add([&] { ++damage; });
  const size_t before = voices();

  m_Right->OnHitObstacle(true);
  EXPECT_FALSE(m_Left->IsSticked());
  EXPECT_FALSE(m_Right->IsSticked());
  EXPECT_FALSE(m_Body->canCheck());
  EXPECT_EQ(voices(), before + 1);  // the critical damage sound
  engine::ParticleSystem* hit = m_Right->hitVfx();
  EXPECT_EQ(hit->transform().parent(), &level->transform());
  EXPECT_EQ(hit->transform().position(), m_Right->transform().position());
  EXPECT_TRUE(hit->isPlaying());
  // The figure no longer follows its hands: the list stays as it was when the hit came.
  EXPECT_EQ(sticked(), (std::vector<StickablePart*>{m_Left, m_Right}));
  EXPECT_FALSE(m_Body->IsAllHandsReleased());

  // The hands still work, but nobody tracks them, and a second hit makes no second fall.
  bool wasSticked = false;
  m_Left->Stick(wasSticked);
  EXPECT_TRUE(wasSticked);
  const size_t afterStick = voices();
  m_Body->OnHitObstacle(true);
  EXPECT_EQ(voices(), afterStick);
  EXPECT_TRUE(m_Body->hitVfx()->isPlaying());
  EXPECT_EQ(damage, 1);  // the root's own event, raised by the second hit
  EXPECT_TRUE(m_Left->IsSticked());
  // A hand touched by an obstacle lets go even after the fall.
  m_Left->OnHitObstacle(true);
  EXPECT_FALSE(m_Left->IsSticked());
}

// A figure that fell holds nothing: its main body gets the depth freeze of a figure that let go,
// though it no longer follows its hands. The player's figure keeps its mass, so the drag's pull
// can lift it off the floor again; the opponent's takes the free mass.
TEST_F(BodyPartTest, AFallenFigureStaysInTheClimbingPlane) {
  jumpInPlace();
  engine::Rigidbody* rb = m_Body->Rigidbody();
  ASSERT_EQ(rb->constraints(), engine::RigidbodyConstraints::None);
  const float before = rb->mass();
  ASSERT_NE(before, MainBodyPart::kFreeMass);
  m_Left->OnHitObstacle(true);
  EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezePositionZ);
  EXPECT_EQ(rb->mass(), before);
  engine::Time::setTimeScale(1);
  const float z = rb->position().z;
  rb->setVelocity({0.0f, 0.0f, -5.0f});  // a shove toward the camera
  seconds(0.5);
  EXPECT_NEAR(rb->position().z, z, 1e-3f);
}

TEST_F(ClimbingTest, AFallenOpponentTakesTheFreeMass) {
  testLevel(
      "fall",
      miniLevel("Fall", {miniFigure("Figure", {0, 5, 0}), miniFigure("Enemy", {4, 5, 0}, false),
                         miniHold("HoldL", {3, 5, 0}), miniHold("HoldR", {5, 5, 0})}));
  services({"test/fall.json"});
  Level* level = loadLevel(1);
  ASSERT_TRUE(level);
  MainBodyPart* enemy = nullptr;
  for (MainBodyPart* b : level->gameObject()->getComponentsInChildren<MainBodyPart>())
    if (!b->gameObject()->getComponent<PlayerMainBodyPart>()) enemy = b;
  ASSERT_TRUE(enemy);
  CameraManager::onFocusOnPlayer.clear();
  engine::Time::setTimeScale(0);
  enemy->Jump(nullptr);
  seconds(1.05);
  engine::Rigidbody* rb = enemy->Rigidbody();
  ASSERT_NE(rb->mass(), MainBodyPart::kFreeMass);
  enemy->StickableParts().at(0)->OnHitObstacle(true);
  EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezePositionZ);
  EXPECT_EQ(rb->mass(), MainBodyPart::kFreeMass);
}

TEST_F(BodyPartTest, ANonCriticalHitPlaysNothingButAHandStillLetsGo) {
  jumpInPlace();
  int damage = 0;
  for (const auto& ref : m_Body->bodyParts()) ref->onCriticalDamage.add([&] { ++damage; });
  m_Body->OnHitObstacle(false);
  m_Left->OnHitObstacle(false);
  EXPECT_EQ(damage, 0);
  EXPECT_FALSE(m_Body->hitVfx()->isPlaying());
  EXPECT_FALSE(m_Left->hitVfx()->isPlaying());
  EXPECT_TRUE(m_Left->hitVfx()->transform().isChildOf(&m_Left->transform()));
  EXPECT_FALSE(m_Left->IsSticked());
  EXPECT_TRUE(m_Right->IsSticked());
  EXPECT_EQ(sticked(), (std::vector<StickablePart*>{m_Right}));
}

}  // namespace
