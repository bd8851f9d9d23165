// The frame clock as components see it: inside a fixed step the scaled delta is the fixed
// step, the real delta stays the frame's; and a delayed call counts from the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class ClockReader : public Component {
  ENGINE_COMPONENT(ClockReader, Component)
 public:
  std::vector<float> fixedScaled, fixedUnscaled, frameUnscaled;
  float delaySeconds = -1;  // make a delayed call of this length in the first update
  int64_t madeIn = -1, firedIn = -1;

 protected:
  void fixedUpdate() override {
    fixedScaled.push_back(Time::deltaTime());
    fixedUnscaled.push_back(Time::unscaledDeltaTime());
  }
  void update() override {
    frameUnscaled.push_back(Time::unscaledDeltaTime());
    if (delaySeconds >= 0 && madeIn < 0) {
      madeIn = Time::frameCount();
      Tweens::delayedCall(delaySeconds, [this] { firedIn = Time::frameCount(); });
    }
  }
};
ENGINE_TYPE(ClockReader, "ClockReader") {}

class TimeTest : public testsupport::EngineTest {
 protected:
  ClockReader* reader() { return GameObject::create("Clock")->addComponent<ClockReader>(); }
};

TEST_F(TimeTest, TheRealDeltaInsideAFixedStepIsTheFramesAtAnyTimeScale) {
  for (float scale : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    World::instance().reset();
    Time::setTimeScale(scale);
    ClockReader* r = reader();
    for (int i = 0; i < 30; ++i) World::instance().frame(1.0f / 30.0f);
    ASSERT_FALSE(r->fixedScaled.empty());
    for (float d : r->fixedScaled) EXPECT_FLOAT_EQ(d, Time::kFixedStep);
    for (float d : r->fixedUnscaled) EXPECT_FLOAT_EQ(d, 1.0f / 30.0f);
    for (float d : r->frameUnscaled) EXPECT_FLOAT_EQ(d, 1.0f / 30.0f);
  }
}

// A call of 0.5 s made during a frame's update fires 30 frames of 1/60 s later; one of 0 s in
// the next frame. Neither takes the time of the frame that made it.
TEST_F(TimeTest, ADelayedCallMadeDuringAFrameCountsFromTheNextFrame) {
  struct Case {
    float seconds;
    int64_t frames;
  } cases[] = {{0.5f, 30}, {1.0f, 60}, {0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    World::instance().reset();
    ClockReader* r = reader();
    r->delaySeconds = c.seconds;
    for (int i = 0; i < 80 && r->firedIn < 0; ++i) World::instance().frame(1.0f / 60.0f);
    ASSERT_GE(r->madeIn, 0);
    EXPECT_EQ(r->firedIn - r->madeIn, c.frames);
  }
}

}  // namespace
