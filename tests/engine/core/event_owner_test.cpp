// Handlers owned by engine objects, and scoped subscription lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Class-wide events, as the game declares them.
struct Hub {
  static Event<int>& scored() {
    static Event<int> e;
    return e;
  }
  static Event<>& tick() {
    static Event<> e;
    return e;
  }
};

std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Subscribes by hand and never unsubscribes: the fault the owner check makes harmless.
class Forgetful : public Component {
  ENGINE_COMPONENT(Forgetful, Component)
 public:
  std::string label = "f";
  void onScored(int v) { calls().push_back(label + std::to_string(v)); }

 protected:
  void awake() override { Hub::scored().add(this, &Forgetful::onScored); }
};
ENGINE_TYPE(Forgetful, "Forgetful") {}

// Subscribes in onEnable, drops everything in onDisable.
class Scoped : public Component {
  ENGINE_COMPONENT(Scoped, Component)
 public:
  void onScored(int v) { calls().push_back("s" + std::to_string(v)); }
  void onTick() { calls().push_back("tick"); }

 protected:
  void onEnable() override {
    m_Subscriptions.add(Hub::scored(), this, &Scoped::onScored);
    m_Subscriptions.add(Hub::tick(), this, &Scoped::onTick);
    m_Subscriptions.add(Hub::scored(),
                        [](int v) { calls().push_back("lambda" + std::to_string(v)); });
  }
  void onDisable() override { m_Subscriptions.clear(); }

 private:
  Subscriptions m_Subscriptions;
};
ENGINE_TYPE(Scoped, "Scoped") {}

// Wants one score only: leaves that event through its list from inside the handler.
class OneShot : public Component {
  ENGINE_COMPONENT(OneShot, Component)
 public:
  void onScored(int v) {
    calls().push_back("once" + std::to_string(v));
    list.remove(Hub::scored(), this, &OneShot::onScored);
  }
  void onTick() { calls().push_back("tick"); }
  Subscriptions list;

 protected:
  void onEnable() override {
    list.add(Hub::scored(), this, &OneShot::onScored);
    list.add(Hub::tick(), this, &OneShot::onTick);
  }
  void onDisable() override { list.clear(); }
};
ENGINE_TYPE(OneShot, "OneShot") {}

class EventOwnerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Hub::scored().clear();
    Hub::tick().clear();
    calls().clear();
  }
  void TearDown() override {
    Hub::scored().clear();
    Hub::tick().clear();
    EngineTest::TearDown();
  }
  static void frame() { World::instance().frame(1.0f / 60); }
};

TEST_F(EventOwnerTest, AHandlerOfADestroyedObjectIsSkippedAndDropped) {
  auto* a = GameObject::create("a")->addComponent<Forgetful>();
  auto* b = GameObject::create("b")->addComponent<Forgetful>();
  a->label = "a";
  b->label = "b";
  Hub::scored().raise(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a1", "b1"}));

  // Destroyed: skipped at once, while its memory is still there...
  destroy(a->gameObject());
  EXPECT_EQ(Hub::scored().size(), 1u);
  Hub::scored().raise(2);
  // ...and after it is freed at the end of the frame (ASan would see a call into freed memory).
  frame();
  destroy(b->gameObject());
  frame();
  Hub::scored().raise(3);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_TRUE(Hub::scored().empty());

  // A lambda tied to an object goes with it; an untied one stays.
  auto* owner = GameObject::create("owner");
  Hub::tick().add(owner, [] { calls().push_back("tied"); });
  Hub::tick().add([] { calls().push_back("free"); });
  destroyImmediate(owner);
  calls().clear();
  Hub::tick().raise();
  EXPECT_EQ(calls(), std::vector<std::string>{"free"});
}

TEST_F(EventOwnerTest, AnOwnerDestroyedByAnEarlierHandlerOfTheSameRaiseIsSkipped) {
  auto* victim = GameObject::create("victim")->addComponent<Forgetful>();
  victim->label = "victim";
  Event<int> ev;
  ev.add([&](int) { destroy(victim->gameObject()); });
  ev.add(victim, &Forgetful::onScored);
  ev.raise(1);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(ev.size() == 1u);  // the lambda
}

TEST_F(EventOwnerTest, ScopedSubscriptionsFollowActivation) {
  auto* s = GameObject::create("s")->addComponent<Scoped>();
  Hub::scored().raise(1);
  Hub::tick().raise();
  s->gameObject()->setActive(false);
  Hub::scored().raise(2);
  Hub::tick().raise();
  EXPECT_TRUE(Hub::scored().empty());
  EXPECT_TRUE(Hub::tick().empty());
  s->gameObject()->setActive(true);  // subscribes again, once
  s->gameObject()->setActive(false);
  s->gameObject()->setActive(true);
  Hub::scored().raise(3);
  EXPECT_EQ(calls(), (std::vector<std::string>{"s1", "lambda1", "tick", "s3", "lambda3"}));
  destroy(s->gameObject());
  frame();
  EXPECT_TRUE(Hub::scored().empty());
}

TEST_F(EventOwnerTest, AListRemovesExactlyItsOwnSubscriptions) {
  auto* s = GameObject::create("s")->addComponent<Scoped>();
  // The same handler subscribed by hand as well: identity removal would take the latest one.
  Hub::scored().add(s, &Scoped::onScored);
  s->gameObject()->setActive(false);
  ASSERT_EQ(Hub::scored().size(), 1u);
  Hub::scored().raise(7);
  EXPECT_EQ(calls(), std::vector<std::string>{"s7"});
}

TEST_F(EventOwnerTest, OneHandlerLeavesEarlyThroughTheListAndTheRestStays) {
  auto* o = GameObject::create("o")->addComponent<OneShot>();
  Hub::scored().add(o, &OneShot::onScored);  // by hand too: the list must not take this one
  Hub::scored().raise(1);  // the list's entry runs, leaves; the hand-made one runs
  Hub::scored().raise(2);
  Hub::tick().raise();
  EXPECT_EQ(calls(), (std::vector<std::string>{"once1", "once1", "once2", "tick"}));
  EXPECT_EQ(o->list.size(), 1u);
  Event<int> other;  // same handler, another event: nothing of the list's to remove
  o->list.remove(other, o, &OneShot::onScored);
  EXPECT_EQ(o->list.size(), 1u);
  o->gameObject()->setActive(false);
  EXPECT_TRUE(Hub::tick().empty());
  EXPECT_EQ(Hub::scored().size(), 1u);  // the hand-made subscription
}

TEST_F(EventOwnerTest, AnEventGoneBeforeTheListAndClearingDuringARaiseAreSafe) {
  {
    Subscriptions subs;
    auto ev = std::make_unique<Event<int>>();
    subs.add(*ev, [](int) {});
    ev.reset();
    subs.clear();  // nothing to remove from
    EXPECT_TRUE(subs.empty());
  }
  Event<> ev;
  int later = 0;
  ev.add([&] { ev.clear(); });
  ev.add([&] { ++later; });
  ev.raise();  // the second handler was cleared before it ran
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(ev.empty());
  ev.add([&] { ++later; });
  ev.raise();
  EXPECT_EQ(later, 1);
}

}  // namespace
