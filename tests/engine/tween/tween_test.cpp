/*
 * Checks timing, loops, handles, targets, links, callbacks and punches on a TweenManager that the
 * tests step by hand. Tweens read and write plain values through getter and setter lambdas, so a
 * test can count the writes or change a value while its tween runs. A call to update moves the
 * tweens and runs the callbacks that fall due, after which the test looks at the values and at the
 * handles it kept. The fixture holds one manager for the TweenTest cases, while the Punch tests
 * make their own.
 */
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A manager of its own and a few plain values to animate.
class TweenTest : public testsupport::EngineTest {
 protected:
  Tween tweenX(float end, float duration) {
    return m_M.to([this] { return x; }, [this](float v) { x = v; }, end, duration);
  }
  // update takes the scaled delta first and the unscaled one second. Passing the same value twice
  // stands for a time scale of 1.
  void step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) m_M.update(dt, dt);
  }

  TweenManager m_M;
  float x = 0.0f;
  std::vector<std::string> m_Log;
};

}  // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  Tween t = tweenX(10.0f, 1.0f).setDelay(0.5f);
  step(0.25f);
  x = 2.0f;  // moved during the delay: the tween starts from here
  // This uses up the delay exactly and leaves no time for the tween, so x still holds the 2 it
  // starts from.
  step(0.25f);
  EXPECT_EQ(x, 2.0f);
  step(0.5f);
  EXPECT_NEAR(x, 2.0f + 8.0f * 0.75f, 1e-5f);  // OutQuad(0.5) = 0.75
  step(0.5f);
  EXPECT_EQ(x, 10.0f);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, DelayOverflowCarriesIntoTheTween) {
  tweenX(1.0f, 1.0f).setEase(Ease::Linear).setDelay(0.25f);
  // 0.25 s goes to the delay and the other 0.25 s into the tween, not to waste until the next
  // step.
  step(0.5f);
  EXPECT_NEAR(x, 0.25f, 1e-6f);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndCompleteOnceAfterTheLastLoop) {
  int completed = 0;
  tweenX(4.0f, 1.0f).setEase(Ease::Linear).setLoops(3).onComplete([&] { ++completed; });
  step(0.5f);
  EXPECT_NEAR(x, 2.0f, 1e-5f);
  step(0.75f);  // 1.25 s: second loop, a quarter in
  EXPECT_NEAR(x, 1.0f, 1e-5f);
  step(1.5f);  // 2.75 s
  EXPECT_NEAR(x, 3.0f, 1e-5f);
  EXPECT_EQ(completed, 0);
  // At exactly 3.0 s the last loop is over: x rests on the end value 4 and does not jump back to 0
  // as at the earlier loop ends.
  step(0.25f);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(completed, 1);
  step(1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherLoopBackwards) {
  // InQuad is uneven on purpose: half way back it gives 4 * 0.25 = 1, whereas easing the return
  // trip afresh would give 4 - 1 = 3.
  Tween t = tweenX(4.0f, 1.0f).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
  step(1.5f);
  EXPECT_NEAR(x, 4.0f * 0.25f, 1e-5f);  // backwards: the value the forward pass had at 0.5 s
  // Two yoyo loops go there and back, so the completed tween rests on its start value.
  step(0.5f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween t =
      tweenX(1.0f, 0.5f).setEase(Ease::Linear).setLoops(-1).onComplete([&] { completed = true; });
  step(0.1f, 1000);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_FALSE(completed);
  // Just short of a loop boundary x would read nearly 1, not 0, so the time within the loop must
  // not fall behind over a thousand steps.
  EXPECT_NEAR(x, 0.0f, 1e-3f);  // 100 s is a whole number of loops
  step(0.25f);
  EXPECT_NEAR(x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, FrameDeltasThatDoNotSumExactlyStillFinishOnTime) {
  bool completed = false;
  tweenX(1.0f, 1.0f).onComplete([&] { completed = true; });
  // 1/60 has no exact float value, so sixty of them may add up to slightly less than 1. The tween
  // must still finish in the sixtieth step, not the next one.
  step(1.0f / 60.0f, 60);
  EXPECT_TRUE(completed);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, KillWithoutCompleteStopsInPlaceSilently) {
  bool completed = false;
  Tween t = tweenX(10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { completed = true; });
  step(0.5f);
  t.kill();
  EXPECT_FALSE(t.isActive());
  step(1.0f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  int completed = 0;
  Tween t = tweenX(10.0f, 1.0f).setLoops(-1).onComplete([&] { ++completed; });
  step(0.3f);
  // An endless tween has no last loop to wait for; completing it by hand still applies the end
  // value and calls back once.
  t.kill(true);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completed, 1);
  t.kill(true);  // a dead handle does nothing
  EXPECT_EQ(completed, 1);

  // Killed before it ever ran: the start is read then, the end applied.
  x = 3.0f;
  // 3 + 1 = 4 without any step: the kill itself reads the start and writes the end.
  tweenX(1.0f, 2.0f).setRelative().kill(true);
  EXPECT_EQ(x, 4.0f);
}

TEST_F(TweenTest, StaleHandlesDoNotReachTheTweenThatReusesTheirSlot) {
  Tween first = tweenX(1.0f, 0.1f);
  step(0.2f);
  ASSERT_FALSE(first.isActive());
  float y = 0.0f;
  Tween second =
      m_M.to([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).setEase(Ease::Linear);
  // The handle belongs to a finished tween, so these calls must change nothing. If they reached
  // the second tween, the kill or pause would stop it, or InExpo would move y away from 0.5.
  first.kill();
  first.setEase(Ease::InExpo).setLoops(5).pause();
  step(0.5f);
  EXPECT_TRUE(second.isPlaying());
  EXPECT_NEAR(y, 0.5f, 1e-6f);
  // A default handle refers to no tween, yet it can be queried: zero duration and not active.
  EXPECT_TRUE(Tween{}.duration() == 0.0f && !Tween{}.isActive());
}

TEST_F(TweenTest, PausedTweensHoldTheirTime) {
  Tween t = tweenX(1.0f, 1.0f).setEase(Ease::Linear);
  step(0.25f);
  t.pause();
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  // None of this second counts. Only the 0.25 s before the pause and the 0.25 s after play() do,
  // which gives 0.5.
  step(1.0f);
  EXPECT_NEAR(x, 0.25f, 1e-6f);
  t.play();
  step(0.25f);
  EXPECT_NEAR(x, 0.5f, 1e-6f);
}

TEST_F(TweenTest, KillTweensOfKillsExactlyThatTargetsTweens) {
  int a = 0, b = 0;
  float y = 0.0f;
  bool completedA = false;
  tweenX(1.0f, 1.0f).setTarget(&a).onComplete([&] { completedA = true; });
  // A sequence carries a target of its own, so it counts as one of the two tweens killed below.
  Sequence s = m_M.sequence().setTarget(&a).appendInterval(1.0f);
  Tween other = m_M.to([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).setTarget(&b);
  // The id is made from the same bits as the address of a, so only the kind of target keeps the
  // two apart.
  Tween byId = tweenX(5.0f, 1.0f).setTarget(TweenTarget::id(reinterpret_cast<uintptr_t>(&a)));
  step(0.5f);
  EXPECT_TRUE(m_M.isTweening(&a));
  EXPECT_EQ(m_M.killTweensOf(&a), 2);
  EXPECT_FALSE(m_M.isTweening(&a));
  EXPECT_FALSE(s.isActive());
  EXPECT_FALSE(completedA);
  EXPECT_TRUE(other.isActive());
  EXPECT_TRUE(byId.isActive()) << "an id and an address never match";
  // With true the kill also completes, so y jumps from 0.5 to its end value.
  EXPECT_EQ(m_M.killTweensOf(&b, true), 1);
  EXPECT_EQ(y, 1.0f);
  // Null matches nothing, although the tween with the id is still running.
  EXPECT_EQ(m_M.killTweensOf(nullptr), 0);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
  x = 5.0f;
  tweenX(-2.0f, 1.0f).setRelative();
  glm::vec2 p{1.0f, 1.0f};
  m_M.to([&] { return p; }, [&](const glm::vec2& v) { p = v; }, glm::vec2(3.0f, -1.0f), 1.0f)
      .setRelative();
  // The ends are 5 - 2 = 3 and (1, 1) + (3, -1) = (4, 0), the second one added per component.
  step(1.0f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(p, glm::vec2(4.0f, 0.0f));
}

TEST_F(TweenTest, VectorColourAndQuaternionValuesInterpolate) {
  glm::vec3 v{0.0f};
  glm::vec4 colour{1, 1, 1, 0};
  // The w component comes first here, so this is the identity rotation.
  glm::quat q{1, 0, 0, 0};
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  m_M.to([&] { return v; }, [&](const glm::vec3& a) { v = a; }, glm::vec3(2, 4, 6), 1.0f)
      .setEase(Ease::Linear);
  m_M.to([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(1, 0, 0, 1),
         1.0f)
      .setEase(Ease::Linear);
  m_M.to([&] { return q; }, [&](const glm::quat& a) { q = a; }, turned, 1.0f).setEase(Ease::Linear);
  step(0.5f);
  EXPECT_NEAR(glm::length(v - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(colour - glm::vec4(1, 0.5f, 0.5f, 0.5f)), 0.0f, 1e-5f);
  // Half of a 90 degree turn must be 45 degrees. At the end the exact target quaternion is
  // written, hence the equality check there.
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
  step(0.5f);
  EXPECT_EQ(q, turned);
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
  glm::vec2 p{0.0f};
  m_M.to([&] { return p; }, [&](const glm::vec2& a) { p = a; }, glm::vec2(10.0f, -10.0f), 1.0f)
      .setEase(Ease::Linear)
      .setSnapping();
  // The unrounded value is (3.3, -3.3); both signs round to the nearest whole number.
  step(0.33f);
  EXPECT_EQ(p, glm::vec2(3.0f, -3.0f));
}

TEST_F(TweenTest, UnscaledTweensAndDelayedCallsIgnoreTheTimeScale) {
  float scaled = 0.0f, unscaled = 0.0f;
  m_M.to([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).setEase(Ease::Linear);
  m_M.to([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .setEase(Ease::Linear)
      .setUpdate(true);
  bool unscaledCall = false, scaledCall = false;
  // A delayed call runs on unscaled time unless told otherwise; the false given to the next one
  // puts it on scaled time.
  m_M.delayedCall(0.5f, [&] { unscaledCall = true; });
  m_M.delayedCall(
      0.5f, [&] { scaledCall = true; }, false);
  m_M.update(0.0f, 0.5f);  // time stopped: a time scale of 0
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-6f);
  EXPECT_TRUE(unscaledCall);
  EXPECT_FALSE(scaledCall);
  m_M.update(0.5f, 0.5f);
  EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, DelayedCallsFireOnceAndCanBeKilledOrCompleted) {
  int fired = 0;
  Tween call = m_M.delayedCall(1.0f, [&] { ++fired; });
  step(0.99f);
  EXPECT_EQ(fired, 0);
  step(0.02f);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(call.isActive());
  step(5.0f);
  EXPECT_EQ(fired, 1);

  Tween killed = m_M.delayedCall(1.0f, [&] { ++fired; });
  killed.kill();
  Tween completed = m_M.delayedCall(1.0f, [&] { fired += 10; });
  // Completing the call runs its function at once and adds 10. The one killed plainly adds
  // nothing, so the total is 1 + 10 = 11.
  completed.kill(true);
  step(2.0f);
  EXPECT_EQ(fired, 11);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  // Declared before the callback that captures them by reference; victim gets its tween further
  // down, still before the first update.
  Tween victim, born;
  int victimWrites = 0, bornWrites = 0;
  m_M.delayedCall(0.1f, [&] {
    m_Log.push_back("first");
    victim.kill();
    born = m_M.to([&] { return 0.0f; }, [&](float) { ++bornWrites; }, 1.0f, 1.0f);
  });
  victim = m_M.to([&] { return 0.0f; }, [&](float) { ++victimWrites; }, 1.0f, 1.0f);
  Tween self = m_M.delayedCall(0.1f, [&] { m_Log.push_back("self"); });
  // Both functions would log "self", yet the expected log has it once: onComplete replaces the
  // function given to delayedCall and does not add to it.
  self.onComplete([&] {
    m_Log.push_back("self");
    self.kill(true);  // already finishing: nothing more happens
  });
  step(0.2f);
  EXPECT_EQ(m_Log, (std::vector<std::string>{"first", "self"}));
  EXPECT_EQ(victimWrites, 0) << "killed earlier in the same update";
  EXPECT_EQ(bornWrites, 0) << "created during the update: runs from the next one";
  EXPECT_TRUE(born.isActive());
  step(0.2f);
  EXPECT_EQ(bornWrites, 1);
  EXPECT_EQ(m_M.activeCount(), 1);
}

TEST_F(TweenTest, KillAllFromACallbackStopsTheRestOfTheUpdate) {
  int later = 0;
  // A zero delay fires in the first update, so the kill happens while the manager is still going
  // through its tweens. The one created after it must not be written in that pass.
  m_M.delayedCall(0.0f, [&] { m_M.killAll(); });
  m_M.to([&] { return 0.0f; }, [&](float) { ++later; }, 1.0f, 1.0f);
  step(0.1f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(m_M.activeCount(), 0);
}

TEST_F(TweenTest, LinkKillsWhenTheOwnerIsGoneOrDisabledAsAsked) {
  LinkState owner = LinkState::Active;
  // The probe stands in for a real owner: the test changes the state by hand and the tweens ask
  // for it.
  auto probe = [&] { return owner; };
  Tween onDestroy = tweenX(1.0f, 10.0f).setLink(probe);
  float y = 0.0f;
  Tween onDisable = m_M.to([&] { return y; }, [&](float v) { y = v; }, 1.0f, 10.0f)
                        .setLink(probe, LinkBehaviour::KillOnDisable);
  step(0.1f);
  owner = LinkState::Inactive;
  step(0.1f);
  EXPECT_TRUE(onDestroy.isActive());
  EXPECT_FALSE(onDisable.isActive());
  const float yAtKill = y;
  owner = LinkState::Gone;
  const float xBefore = x;
  // The link has to be asked before the value is written, or this step would still move x once.
  step(0.1f);
  EXPECT_FALSE(onDestroy.isActive());
  EXPECT_EQ(x, xBefore) << "a tween whose owner is gone writes nothing more";
  EXPECT_EQ(y, yAtKill);
}

TEST(Punch, OscillatesAroundTheStartAndEndsExactlyOnIt) {
  struct Case {
    int vibrato;
    float elasticity;
  };
  // The cases cover a single swing, an even and an odd number of swings, no recoil at all, and a
  // recoil of half strength.
  for (Case c : {Case{1, 1.0f}, Case{2, 1.0f}, Case{10, 1.0f}, Case{10, 0.0f}, Case{3, 0.5f}}) {
    TweenManager m;
    glm::vec3 scale{1.0f, 2.0f, 3.0f};
    const glm::vec3 start = scale;
    // The zero z component checks that an axis without punch stays exactly on its start.
    const glm::vec3 punch{0.5f, 0.5f, 0.0f};
    m.punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; }, punch, 1.0f, c.vibrato,
            c.elasticity);
    float highest = -1.0f, lowest = 1.0f;
    int crossings = 0;
    float previous = 0.0f;
    for (int i = 0; i < 1000; ++i) {
      m.update(0.001f, 0.001f);
      // k is the offset as a share of the punch: scale.x = 1.25 gives 0.25 / 0.5 = 0.5. The y axis
      // must follow the same k.
      const float k = (scale.x - start.x) / punch.x;
      EXPECT_NEAR(scale.y - start.y, k * punch.y, 1e-5f);
      EXPECT_EQ(scale.z, start.z);
      highest = std::max(highest, k);
      lowest = std::min(lowest, k);
      // Counts passes from above the start to below it. Offsets within 1e-4 are skipped and
      // previous keeps the last clear one, so merely touching the start is not a crossing.
      if (previous > 1e-4f && k < -1e-4f) ++crossings;
      if (std::abs(k) > 1e-4f) previous = k;
    }
    EXPECT_EQ(scale, start) << "vibrato " << c.vibrato;
    EXPECT_NEAR(highest, 1.0f, 1e-3f) << "the first swing reaches the full punch";
    const float swings = static_cast<float>(c.vibrato);
    // The swings shrink evenly and the second is the lowest: three swings at elasticity 0.5 reach
    // -0.5 * 2 / 3 = -0.333. A single swing never goes below the start.
    EXPECT_NEAR(lowest, c.vibrato > 1 ? -c.elasticity * (swings - 1) / swings : 0.0f, 1e-3f);
    // Swings alternate sides, so every second one crosses downwards: 10 give 5, 3 give 1 and 1
    // gives 0. Without elasticity there are no swings below.
    EXPECT_EQ(crossings, c.elasticity > 0.0f ? c.vibrato / 2 : 0) << "vibrato " << c.vibrato;
  }
}

TEST(Punch, LoopsForeverAsAPulse) {
  TweenManager m;
  float v = 1.0f;
  Tween pulse =
      m.punch([&] { return v; }, [&](float a) { v = a; }, 0.05f, 1.5f, 1, 1.0f).setLoops(-1);
  for (int loop = 0; loop < 3; ++loop) {
    // One swing peaks half way through its 1.5 s, at 1 + 0.05. Each loop must come back to 1, or
    // the pulse would drift as it repeats.
    m.update(0.75f, 0.75f);
    EXPECT_NEAR(v, 1.05f, 1e-6f);
    m.update(0.75f, 0.75f);
    EXPECT_NEAR(v, 1.0f, 1e-6f);
  }
  pulse.kill();
  EXPECT_FALSE(pulse.isActive());
}
