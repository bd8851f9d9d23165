#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"

#include <memory>
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void on(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(Event, SnapshotRulesAndIdentityUnsubscribe) {
  Event<int> ev;
  ev.raise(1);  // no subscribers: nothing happens
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"}, c{&out, "c"};
  ev.add(&a, &Listener::on);
  ev.add(&b, &Listener::on);
  ev.add(&a, &Listener::on);  // duplicates allowed
  Event<int>::Token late = 0;
  ev.add([&](int v) {
    // Added during the raise: waits for the next raise. Removing b, which already ran, is
    // harmless; removing c, which has not run yet, skips it.
    if (!late) late = ev.add([&](int x) { out.push_back("late" + std::to_string(x)); });
    ev.remove(&c, &Listener::on);
    if (v == 1) out.push_back("lambda");
  });
  ev.add(&c, &Listener::on);
  ev.raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1", "lambda"}));
  out.clear();
  ev.remove(&a, &Listener::on);  // removes one of the two
  ev.raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2", "late2"}));
  out.clear();
  ev.remove(late);
  ev.remove(&a, &Listener::on);
  ev.remove(&a, &Listener::on);  // nothing left to remove: no-op
  ev.raise(3);
  EXPECT_EQ(out, (std::vector<std::string>{"b3"}));
}

TEST(Event, RemovingItselfDuringRaiseIsSafe) {
  Event<> ev;
  int runs = 0;
  Event<>::Token t = 0;
  t = ev.add([&] {
    ++runs;
    ev.remove(t);
  });
  ev.raise();
  ev.raise();
  EXPECT_EQ(runs, 1);
}

class Waiter : public Component {
  ENGINE_COMPONENT(Waiter, Component)
 public:
  std::vector<std::pair<std::string, int64_t>> marks;
  Routine run() {
    marks.push_back({"begin", Time::frameCount()});
    co_await WaitFrame{};
    marks.push_back({"frame", Time::frameCount()});
    co_await WaitSeconds{0.1f};
    marks.push_back({"seconds", Time::frameCount()});
    co_await WaitSeconds{1.0f, true};
    marks.push_back({"real", Time::frameCount()});
  }
};
ENGINE_TYPE(Waiter, "Waiter") {}

using RoutineTest = testsupport::EngineTest;

TEST_F(RoutineTest, WaitsResumeInLaterFramesOnTheirClock) {
  auto* w = GameObject::create("w")->addComponent<Waiter>();
  World::instance().frame(1.0f / 60);  // frame 1
  w->startRoutine(w->run());
  ASSERT_EQ(w->marks.size(), 1u);      // ran to the first wait at once
  World::instance().frame(1.0f / 60);  // frame 2
  EXPECT_EQ(w->marks.back(), (std::pair<std::string, int64_t>{"frame", 2}));
  // 0.1 s of game time at 1/60 s per frame: 6 frames later.
  for (int i = 0; i < 6; ++i) World::instance().frame(1.0f / 60);
  EXPECT_EQ(w->marks.back(), (std::pair<std::string, int64_t>{"seconds", 8}));
  Time::setTimeScale(0);  // game time stops; real time goes on
  for (int i = 0; i < 61; ++i) World::instance().frame(1.0f / 60);
  EXPECT_EQ(w->marks.back().first, "real");
}

TEST_F(RoutineTest, StoppedByDeactivationDestructionOrExplicitStop) {
  auto* w = GameObject::create("w")->addComponent<Waiter>();
  w->startRoutine(w->run());
  w->gameObject()->setActive(false);
  w->gameObject()->setActive(true);
  for (int i = 0; i < 5; ++i) World::instance().frame(1.0f / 60);
  EXPECT_EQ(w->marks.size(), 1u);

  RoutineId id = w->startRoutine(w->run());
  w->stopRoutine(id);
  World::instance().frame(1.0f / 60);
  EXPECT_EQ(w->marks.size(), 2u);

  w->startRoutine(w->run());
  destroy(w->gameObject());
  World::instance().frame(1.0f / 60);  // must not resume into freed memory (ASan checks)

  auto* inactive = GameObject::create("i");
  inactive->setActive(false);
  auto* w2 = inactive->addComponent<Waiter>();
  EXPECT_EQ(w2->startRoutine(w2->run()), 0u);  // refused on an inactive object
}

}  // namespace
