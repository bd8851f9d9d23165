/*
 * Checks how sequences run tweens, pauses and callbacks along one timeline, with a TweenManager
 * driven directly and no engine. Tests chain items onto a sequence, advance a clock by fixed
 * steps, then compare the animated value and a log of callbacks stamped with the time they fired.
 * Loops, easing, nesting, killing and refused items are covered the same way.
 */
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A sequence recording when each of its callbacks fires, on a clock of 0.05 s steps.
class SequenceTest : public ::testing::Test {
 protected:
  // The tween belongs to the manager from here on and would run by itself if no sequence took it.
  // Linear easing lets the tests read x directly as a fraction of the elapsed time.
  Tween tweenX(float end, float duration) {
    return m_M.to([this] { return x; }, [this](float v) { x = v; }, end, duration)
        .setEase(Ease::Linear);
  }
  // Stamps the name with the clock in hundredths of a second, read when the callback fires and not
  // when it is made. Adding 0.5 rounds to nearest, since repeated steps of 0.05 do not sum
  // exactly: 0.75 s gives "@75".
  std::function<void()> mark(std::string name) {
    return [this, name] {
      m_Fired.push_back(name + "@" + std::to_string(static_cast<int>(m_Clock * 100 + 0.5f)));
    };
  }
  // The clock moves before the update, so a callback at timeline 0 is stamped with the end of the
  // first step, "@5" for a step of 0.05.
  void step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_Clock += dt;
      m_M.update(dt, dt);
    }
  }

  TweenManager m_M;
  float x = 0.0f;
  float m_Clock = 0.0f;
  std::vector<std::string> m_Fired;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(SequenceTest, ItemsRunOneAfterAnotherWithCallbacksAtTheirTimes) {
  Sequence s = m_M.sequence()
                   .appendCallback(mark("begin"))
                   .append(tweenX(1.0f, 0.5f).onComplete(mark("moved")))
                   .appendInterval(0.25f)
                   .appendCallback(mark("rested"))
                   .append(tweenX(0.0f, 0.25f))
                   .onComplete(mark("done"));
  // 0.5 + 0.25 + 0.25: callbacks take no time on the timeline.
  EXPECT_FLOAT_EQ(s.duration(), 1.0f);
  step(0.05f, 5);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  step(0.05f, 9);  // 0.7 s: resting at 1
  EXPECT_EQ(x, 1.0f);
  step(0.05f, 4);  // 0.9 s: the second tween started from where the first ended
  // 0.15 s into a tween of 0.25 s from 1 to 0: 1 - 0.6 = 0.4.
  EXPECT_NEAR(x, 0.4f, 1e-5f);
  step(0.05f, 2);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(m_Fired, (Names{"begin@5", "moved@50", "rested@75", "done@100"}));
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, ALargeStepRunsEverythingItPassesInOrder) {
  m_M.sequence()
      .append(tweenX(1.0f, 0.2f).onComplete(mark("a")))
      .appendCallback(mark("b"))
      .appendInterval(0.2f)
      .appendCallback(mark("c"))
      .append(tweenX(5.0f, 0.2f))
      .onComplete(mark("done"));
  step(1.0f);
  // The whole 0.6 s timeline lies within one update, so all stamps are equal and the order of the
  // list is what counts.
  EXPECT_EQ(m_Fired, (Names{"a@100", "b@100", "c@100", "done@100"}));
  EXPECT_EQ(x, 5.0f);
}

TEST_F(SequenceTest, TheSequenceEaseBendsTheWholeTimeline) {
  // InQuad on a 1 s timeline: the callback at 0.25 s of timeline fires at 0.5 s of clock, the
  // tween after it covers its first half (timeline 0.25..0.625) by 0.79 s.
  m_M.sequence()
      .appendInterval(0.25f)
      .appendCallback(mark("quarter"))
      .append(tweenX(1.0f, 0.75f))
      .setEase(Ease::InQuad)
      .onComplete(mark("done"));
  // 0.45 * 0.45 = 0.2025, still short of the callback at 0.25. One more step gives exactly 0.5 *
  // 0.5.
  step(0.05f, 9);
  EXPECT_TRUE(m_Fired.empty());
  step(0.05f);
  EXPECT_EQ(m_Fired, (Names{"quarter@50"}));
  step(0.05f, 6);  // 0.8 s: timeline 0.64, the tween 0.39 / 0.75 in
  EXPECT_NEAR(x, (0.64f - 0.25f) / 0.75f, 1e-5f);
  step(0.05f, 4);
  EXPECT_EQ(m_Fired, (Names{"quarter@50", "done@100"}));
}

TEST_F(SequenceTest, TweensKeepTheirOwnEaseInsideTheSequence) {
  m_M.sequence().appendInterval(0.5f).append(tweenX(1.0f, 1.0f).setEase(Ease::OutQuad));
  step(1.0f);
  // The tween is half way through after the pause of 0.5 s: OutQuad gives 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(SequenceTest, LoopsRestartFromTheStartValuesAndRepeatTheCallbacks) {
  // Out to -2 and back to 2, resting after each, forever: both tweens animate the same value.
  x = 2.0f;
  Sequence s = m_M.sequence()
                   .append(tweenX(-2.0f, 0.5f))
                   .appendInterval(0.25f)
                   .appendCallback(mark("far"))
                   .append(tweenX(2.0f, 0.5f))
                   .appendInterval(0.25f)
                   .setLoops(-1);
  step(0.05f, 10);
  EXPECT_NEAR(x, -2.0f, 1e-5f);
  // 0.25 s into the second loop, half way from the start value of 2 to -2. The first tween has to
  // go back to the value it began with in the first loop.
  step(0.05f, 25);  // 1.75 s: second loop, half way out
  EXPECT_NEAR(x, 0.0f, 1e-4f);
  step(0.05f, 25);  // 3 s: two loops done
  EXPECT_NEAR(x, 2.0f, 1e-4f);
  EXPECT_EQ(m_Fired, (Names{"far@75", "far@225"}));
  EXPECT_TRUE(s.isPlaying());
  // With endless loops the sequence does not complete by itself, so it takes a kill to end it.
  s.kill();
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, ARestartPutsChildrenNotYetReachedBackAtTheirStart) {
  float y = 0.0f;
  m_M.sequence()
      .append(tweenX(1.0f, 0.5f))
      .append(m_M.to([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.5f).setEase(Ease::Linear))
      .setLoops(2);
  // y reached 1 at the end of the first loop. Its tween is not due again until 0.5 s into the
  // second, yet y must already be back at 0.
  step(0.05f, 22);  // 1.1 s: the second loop is 0.1 s in
  EXPECT_NEAR(x, 0.2f, 1e-4f);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(SequenceTest, LoopCountCompletesOnceAtTheEnd) {
  int completed = 0;
  m_M.sequence().append(tweenX(1.0f, 0.5f)).appendCallback(mark("end")).setLoops(2).onComplete([&] {
    ++completed;
  });
  // Runs to 1.5 s, past the two loops of 0.5 s, to show that nothing fires a third time. The
  // callback at the very end of the timeline still fires once per loop.
  step(0.05f, 30);
  EXPECT_EQ(m_Fired, (Names{"end@50", "end@100"}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, KillTakesTheChildrenAlongAndCompleteSkipsInnerCallbacks) {
  Tween child = tweenX(1.0f, 1.0f);
  float y = 0.0f;
  Tween later = m_M.to([&] { return y; }, [&](float v) { y = v; }, 3.0f, 1.0f);
  Sequence s = m_M.sequence()
                   .append(child)
                   .appendCallback(mark("inner"))
                   .append(later)
                   .onComplete(mark("done"));
  step(0.05f);
  // Killing with true jumps to the end: both children write their end values, even the one not yet
  // started, and the sequence's own onComplete runs while the inner callback is left out.
  s.kill(true);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 3.0f);
  EXPECT_EQ(m_Fired, (Names{"done@5"}));
  EXPECT_FALSE(child.isActive());
  EXPECT_FALSE(later.isActive());
  EXPECT_EQ(m_M.activeCount(), 0);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
  // Declared before it is assigned so that the callback can capture the handle by reference. The
  // callback runs during the first update, when s already refers to the sequence.
  Sequence s;
  s = m_M.sequence()
          .appendCallback([&] { s.kill(); })
          .appendCallback(mark("after"))
          .append(tweenX(1.0f, 1.0f));
  step(0.05f, 4);
  // The second callback sits at the same timeline position, so the kill must take effect within
  // the running update. A kill without an argument also leaves x untouched.
  EXPECT_TRUE(m_Fired.empty());
  EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, AChildKilledThroughItsHandleIsSkipped) {
  Tween child = tweenX(1.0f, 0.5f);
  m_M.sequence().append(child).appendCallback(mark("after"));
  child.kill();
  step(0.05f, 11);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(m_Fired, (Names{"after@50"}));  // the timeline keeps its length
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndAStartedSequenceTakesNothing) {
  std::vector<std::string> warnings;
  LogSink previous = Log::setSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  Tween ran = tweenX(1.0f, 1.0f);
  step(0.05f);
  Sequence s = m_M.sequence().append(ran).appendInterval(0.5f);
  // The tween that had already run is refused, so the interval alone counts.
  EXPECT_FLOAT_EQ(s.duration(), 0.5f);
  EXPECT_TRUE(ran.isActive());  // still running on its own
  step(0.05f);
  // The step before has started the sequence, so both calls are refused and its length stays as it
  // was.
  s.appendInterval(1.0f).appendCallback(mark("late"));
  EXPECT_FLOAT_EQ(s.duration(), 0.5f);
  Sequence loop = m_M.sequence();
  loop.append(loop);
  EXPECT_FLOAT_EQ(loop.duration(), 0.0f);
  // The sink captures a local list by reference, so the previous one goes back before the test
  // returns.
  Log::setSink(previous);
  // One for the tween already running, two for the late items and one for the sequence appended to
  // itself.
  EXPECT_EQ(warnings.size(), 4u);
}

TEST_F(SequenceTest, SequencesNestWithDelaysAndTheirOwnLoops) {
  // Three loops of 0.1 s. Inside the outer sequence it starts after the delay of 0.1 s and the
  // tween of 0.2 s, so it ticks at 0.3, 0.4 and 0.5 s and the outer callback follows at 0.6 s.
  Sequence inner = m_M.sequence().appendCallback(mark("tick")).appendInterval(0.1f).setLoops(3);
  m_M.sequence()
      .append(tweenX(1.0f, 0.2f).setDelay(0.1f))
      .append(inner)
      .appendCallback(mark("end"));
  step(0.05f, 2);
  EXPECT_EQ(x, 0.0f);
  step(0.05f, 2);
  // Half way: 0.1 s into the tween's 0.2 s, once its delay has passed.
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  step(0.05f, 12);
  EXPECT_EQ(m_Fired, (Names{"tick@30", "tick@40", "tick@50", "end@60"}));
}
