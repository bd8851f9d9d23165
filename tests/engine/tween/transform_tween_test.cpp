/*
 * Runs transform tweens through whole world frames and checks the positions, scales and rotations
 * that come out. SetUp gives each test an object called "tweened"; a test starts tweens through
 * the shared Tweens functions, advances time with frames(), then reads the transform or the tween
 * handles back. Since time passes through World::instance().frame, the time scale, destruction at
 * the end of a frame and the world reset take part along with the tween values.
 */
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class Owner : public Component {
  ENGINE_COMPONENT(Owner, Component)
};

ENGINE_TYPE(Owner, "TweenTestOwner") {}

// Runs the shared manager through the world's frames, as the game does.
class TransformTweenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = GameObject::create("tweened");
  }
  // At the default 0.05 s a second takes 20 frames, so frames(10) is half way through a 1 s tween
  // and frames(5) a quarter.
  void frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) World::instance().frame(dt);
  }
  Transform& t() { return object->transform(); }
  // Built from the local rotation, so a parent's turn is not included. A yaw of 90 takes +z to +x.
  glm::vec3 forward() { return t().localRotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() { return t().localRotation() * glm::vec3(0, 1, 0); }

  GameObject* object = nullptr;
};

// Compares by the length of the difference, so 1e-4 is the error allowed over all three axes
// together.
void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f)
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

}  // namespace

TEST_F(TransformTweenTest, MovesScalesAndPerAxisVariants) {
  GameObject* parent = GameObject::create("parent");
  parent->transform().setPosition({10, 0, 0});
  // With false the child keeps its local zero and so starts at world x = 10. Half way to 12 is 11,
  // and the end is 12 - 10 = 2 in local space.
  t().setParent(&parent->transform(), false);
  Tweens::move(t(), {12, 4, 0}, 1.0f).setEase(Ease::Linear);
  Tweens::scaleY(t(), 3.0f, 1.0f).setEase(Ease::Linear);
  frames(10);
  expectNear(t().position(), {11, 2, 0}, "world position half way");
  expectNear(t().localScale(), {1, 2, 1}, "only y scales");
  frames(10);
  expectNear(t().localPosition(), {2, 4, 0}, "local position at the end");

  Tweens::localMoveY(t(), 0.0f, 1.0f).setEase(Ease::Linear);
  frames(10);
  t().setLocalPosition({7, t().localPosition().y, 0});  // moved along x meanwhile: untouched
  frames(10);
  expectNear(t().localPosition(), {7, 0, 0}, "local y only");
}

TEST_F(TransformTweenTest, TheWorldRunsTweensOnScaledTimeAndDelayedCallsOnUnscaledTime) {
  bool called = false;
  Tweens::localMove(t(), {1, 0, 0}, 1.0f).setEase(Ease::Linear);
  Tweens::delayedCall(1.0f, [&] { called = true; });
  // From here the move receives no time, while the delayed call still counts 20 * 0.05 = 1 s and
  // fires. At a scale of 0.5 the next ten frames give the move 0.25 s.
  Time::setTimeScale(0.0f);
  frames(20);
  EXPECT_TRUE(called);
  expectNear(t().localPosition(), {0, 0, 0}, "frozen by the time scale");
  Time::setTimeScale(0.5f);
  frames(10);
  expectNear(t().localPosition(), {0.25f, 0, 0}, "half speed");
}

TEST_F(TransformTweenTest, PunchesReturnExactlyToTheStart) {
  t().setLocalScale({1, 1, 1});
  t().setLocalPosition({3, 2, 1});
  Tweens::punchScale(t(), {0.25f, 0.25f, 0.25f}, 0.6f, 10, 1.0f);
  Tweens::punchPosition(t(), {0, -0.5f, 0}, 0.7f, 1, 1.0f);
  // One frame is early in the first swing, which goes towards the punch: the scale grows and y
  // drops.
  frames(1);
  EXPECT_GT(t().localScale().x, 1.0f);
  EXPECT_LT(t().localPosition().y, 2.0f);
  // 21 frames make 1.05 s, past both durations. The comparisons are exact because a finished punch
  // must leave no rounding residue in the transform.
  frames(20);
  EXPECT_EQ(t().localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(t().localPosition(), glm::vec3(3, 2, 1));
}

TEST_F(TransformTweenTest, FastBeyond360TurnsTheFullAmount) {
  // 360 degrees in 1 s at a linear ease is 90 degrees for every five frames.
  Tweens::localRotate(t(), {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).setEase(Ease::Linear);
  frames(5);
  expectNear(forward(), {1, 0, 0}, "a quarter turn");
  frames(5);
  expectNear(forward(), {0, 0, -1}, "half a turn");
  frames(5);
  expectNear(forward(), {-1, 0, 0}, "three quarters");
  frames(5);
  expectNear(forward(), {0, 0, 1}, "round");

  // The same end the shortest way is no turn at all.
  Tween fast = Tweens::localRotate(t(), {0, 360, 0}, 1.0f, RotateMode::Fast).setEase(Ease::Linear);
  frames(10);
  expectNear(forward(), {0, 0, 1}, "Fast to 360 stays put");
  // Still active, so the object stayed put because there was nothing to turn, not because the
  // tween had ended.
  EXPECT_TRUE(fast.isActive());
}

TEST_F(TransformTweenTest, FastTakesTheShortWayWhereBeyond360CountsDegrees) {
  struct Case {
    RotateMode mode;
    float halfWayYaw;
  };
  // From yaw 350 to 10, Fast turns +20 and passes 0 half way. FastBeyond360 counts the numbers
  // down by 340 and passes 350 - 170 = 180.
  for (Case c : {Case{RotateMode::Fast, 0.0f}, Case{RotateMode::FastBeyond360, 180.0f}}) {
    t().setLocalEulerAngles({0, 350, 0});
    Tweens::localRotate(t(), {0, 10, 0}, 1.0f, c.mode).setEase(Ease::Linear);
    frames(10);
    const float yaw = glm::degrees(std::atan2(forward().x, forward().z));
    // The remainder folds the difference into -180 to 180, so a yaw read as -180 still matches
    // 180.
    EXPECT_NEAR(std::remainder(yaw - c.halfWayYaw, 360.0f), 0.0f, 1e-2f)
        << static_cast<int>(c.mode);
    frames(10);
    EXPECT_NEAR(t().localEulerAngles().y, 10.0f, 1e-3f);
  }
}

TEST_F(TransformTweenTest, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
  // Facing world +x; a full turn about its own z axis is a roll about world x.
  t().setLocalEulerAngles({0, 90, 0});
  Tweens::localRotate(t(), {0, 0, 360}, 1.0f, RotateMode::LocalAxisAdd).setEase(Ease::Linear);
  frames(5);
  expectNear(forward(), {1, 0, 0}, "forward keeps its direction");
  // The absolute value accepts a roll in either direction, since a quarter roll leaves up at +z or
  // -z.
  expectNear(glm::abs(up()), {0, 0, 1}, "a quarter roll");
  frames(5);
  expectNear(up(), {0, -1, 0}, "upside down half way");
  frames(10);
  expectNear(up(), {0, 1, 0}, "round");

  // Relative beyond-360 turns count from the start angles.
  Tweens::localRotate(t(), {0, 180, 0}, 1.0f, RotateMode::FastBeyond360)
      .setRelative()
      .setEase(Ease::Linear);
  // The full roll ended back on yaw 90, so half of the added 180 gives 180 and all of it gives
  // 270, which faces -x.
  frames(10);
  expectNear(forward(), {0, 0, -1}, "90 + 90");
  frames(10);
  expectNear(forward(), {-1, 0, 0}, "90 + 180");
}

TEST_F(TransformTweenTest, WorldRotationMovesTheChildInWorldSpace) {
  GameObject* parent = GameObject::create("parent");
  parent->transform().setLocalEulerAngles({0, 90, 0});
  t().setParent(&parent->transform(), false);
  Tweens::rotate(t(), {0, 180, 0}, 1.0f).setEase(Ease::Linear);
  frames(20);
  expectNear(t().eulerAngles(), {0, 180, 0}, "world angles");
  expectNear(t().localEulerAngles(), {0, 90, 0}, "local angles under the turned parent");
}

TEST_F(TransformTweenTest, TweensTargetTheirTransformAndDieWithIt) {
  Tween move = Tweens::localMove(t(), {5, 0, 0}, 1.0f);
  Tween scale = Tweens::scale(t(), 2.0f, 1.0f);
  GameObject* other = GameObject::create("other");
  Tween otherMove = Tweens::localMove(other->transform(), {5, 0, 0}, 1.0f);
  frames(2);
  // Neither tween was given a target by hand: the Transform functions set it to the transform's
  // address, which is how both are found here.
  EXPECT_EQ(Tweens::killTweensOf(&t()), 2);
  EXPECT_FALSE(move.isActive() || scale.isActive());

  // Destroyed mid-tween (and freed at the end of the frame): the tween never writes again.
  Sequence seq = Tweens::sequence().appendInterval(0.1f).append(
      Tweens::localMoveX(other->transform(), 9.0f, 1.0f));
  // Taken before the destroy and used only as a lookup key afterwards, not to reach the object.
  const Transform* gone = &other->transform();
  destroy(other);
  // 0.15 s takes the sequence past its 0.1 s interval and into the move whose transform is gone.
  // The sequence itself has to stay active.
  frames(3);
  EXPECT_FALSE(otherMove.isActive());
  EXPECT_TRUE(seq.isActive());
  EXPECT_FALSE(Tweens::isTweening(gone));
}

TEST_F(TransformTweenTest, OwnerLinksKillOnDisableOrOnDestroy) {
  auto* owner = object->addComponent<Owner>();
  GameObject* box = GameObject::create("box");
  Tween onDisable = Tweens::localMove(box->transform(), {1, 0, 0}, 1.0f)
                        .setLink(owner, LinkBehaviour::KillOnDisable);
  Tween onDestroy = Tweens::delayedCall(10.0f, [] {}).setLink(owner);
  // The 10 s delays are far longer than the test, so these calls can become inactive only by being
  // killed.
  Tween byObject = Tweens::delayedCall(10.0f, [] {
                   }).setLink(Ref<GameObject>(object), LinkBehaviour::KillOnDisable);
  frames(1);
  object->setActive(false);
  // The links are looked at while tweens update, so a frame has to pass before the handles show
  // the kill.
  frames(1);
  EXPECT_FALSE(onDisable.isActive());
  EXPECT_FALSE(byObject.isActive());
  EXPECT_TRUE(onDestroy.isActive());
  destroy(owner);
  frames(1);
  EXPECT_FALSE(onDestroy.isActive());
}

TEST_F(TransformTweenTest, WorldResetKillsEveryTween) {
  Tween a = Tweens::localMove(t(), {1, 0, 0}, 1.0f);
  Tween b = Tweens::delayedCall(1.0f, [] { FAIL() << "killed by the reset"; });
  World::instance().reset();
  EXPECT_FALSE(a.isActive() || b.isActive());
  // 1.5 s is beyond the call's 1 s delay, so a call that outlived the reset would reach FAIL here.
  frames(30);
}
