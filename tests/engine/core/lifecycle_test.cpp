/*
 * Checks the world's rules for hook order, destruction, cloning, lookups, scene unload,
 * reparenting, fixed steps and subsystem order. Probe writes "tag.hook" lines into the trace that
 * g_trace points at. WorldTest owns that trace, and take() empties it, so an expectation covers
 * just what happened since the previous take(). Tests move time on by passing a chosen step to
 * World::frame, which makes the number of fixed steps predictable. Hook tests compare whole
 * traces, so a missing, extra or misplaced call fails them.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Points at the running fixture's trace and does not own it. While it is null, probes log nothing.
std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
  ENGINE_COMPONENT(Probe, Component)
 public:
  // Read each time a hook logs, so a new tag shows only in later entries. On an active object
  // awake and enable run inside addComponent, before the caller can change it.
  std::string tag = "p";
  // One reference to an object and one to a component, so the cloning tests cover both kinds.
  Ref<GameObject> other;
  Ref<Probe> peer;
  int counter = 0;
  std::function<void(Probe&)> onAwakeDo;

 protected:
  void log(const char* hook) {
    if (g_trace) g_trace->push_back(tag + "." + hook);
  }
  void awake() override {
    log("awake");
    if (onAwakeDo) onAwakeDo(*this);
  }
  void onEnable() override { log("enable"); }
  void start() override { log("start"); }
  void update() override { log("update"); }
  void fixedUpdate() override { log("fixed"); }
  void lateUpdate() override { log("late"); }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }
};

// The cloning tests read tag, other and peer back from the copies, so these must stay registered
// as fields.
ENGINE_TYPE(Probe, "Probe") {
  t.field("tag", &Probe::tag)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("counter", &Probe::counter);
}

class WorldTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace = &m_Trace;
  }
  void TearDown() override {
    // Cleared before the base teardown, so hooks that run while the engine goes down leave the
    // trace alone.
    g_trace = nullptr;
    EngineTest::TearDown();
  }
  // Hands over the entries so far and leaves the trace empty for the next step.
  std::vector<std::string> take() { return std::exchange(m_Trace, {}); }
  std::vector<std::string> m_Trace;
};

using V = std::vector<std::string>;

TEST_F(WorldTest, HooksRunOncePerTransitionInDocumentedOrder) {
  GameObject* a = GameObject::create("a");
  auto* pa = a->addComponent<Probe>();
  pa->tag = "a";  // awake/enable ran already as "p"
  EXPECT_EQ(take(), (V{"p.awake", "p.enable"}));

  World::instance().frame(1.0f / 60);  // no fixed step yet (0.0167 < 0.02)
  EXPECT_EQ(take(), (V{"a.start", "a.update", "a.late"}));
  World::instance().frame(1.0f / 60);  // accumulator reaches 0.033: one fixed step
  EXPECT_EQ(take(), (V{"a.fixed", "a.update", "a.late"}));

  a->setActive(false);
  a->setActive(false);
  // The second setActive and this call change nothing that counts: the component is already off
  // through its object, so one disable is logged for all three.
  pa->setEnabled(false);
  EXPECT_EQ(take(), (V{"a.disable"}));
  pa->setEnabled(true);
  EXPECT_TRUE(take().empty());  // object still inactive
  a->setActive(true);
  EXPECT_EQ(take(), (V{"a.enable"}));
  // Both hooks run inside destroy(), without waiting for the end of the frame.
  destroy(a);
  EXPECT_EQ(take(), (V{"a.disable", "a.destroy"}));
  // Destroying the same object again does nothing. The pointer can still be passed because no
  // frame has run since, so the memory has not been freed.
  destroy(a);
  EXPECT_TRUE(take().empty());
}

TEST_F(WorldTest, InactiveParentDefersAwakeAndStartWaitsForEnable) {
  GameObject* root = GameObject::create("root");
  root->setActive(false);
  GameObject* child = GameObject::create("child", &root->transform());
  auto* p = child->addComponent<Probe>();
  // Two things now hold the probe back: the inactive root and its own flag. The test lifts them
  // one at a time to see which hook waits for which.
  p->setEnabled(false);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  root->setActive(true);
  EXPECT_EQ(take(), (V{"p.awake"}));  // awake even though the component is disabled
  World::instance().frame(0.01f);
  EXPECT_TRUE(take().empty());
  p->setEnabled(true);
  // The first frame left 0.01 s in the accumulator, and this one brings it to 0.02, enough for one
  // fixed step. Start comes before that step.
  World::instance().frame(0.01f);
  EXPECT_EQ(take(), (V{"p.enable", "p.start", "p.fixed", "p.update", "p.late"}));
}

TEST_F(WorldTest, DestroyEmptiesHandlesAtOnceAndFreesAtFrameEnd) {
  GameObject* a = GameObject::create("a");
  GameObject* b = GameObject::create("b", &a->transform());
  auto* p = b->addComponent<Probe>();
  Ref<GameObject> ra(a), rb(b);
  Ref<Probe> rp(p);
  // Counted once everything exists, so the later difference is exactly what destroy(a) took away.
  const size_t live = Object::liveCount();
  destroy(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rp);
  EXPECT_TRUE(World::instance().roots().empty());
  EXPECT_EQ(Object::liveCount(), live);  // memory still there
  World::instance().frame(0.01f);
  EXPECT_EQ(Object::liveCount(), live - 5);  // 2 objects, 2 transforms, 1 probe
  // A new object never revives an old handle, even when it reuses the slot.
  GameObject* c = GameObject::create("c");
  EXPECT_FALSE(ra);
  // An id joins a slot index with a generation, so a slot used again still gives a different id.
  EXPECT_NE(Ref<GameObject>(c).id(), ra.id());
}

TEST_F(WorldTest, InstantiateDeepCopiesAndRemapsInternalReferences) {
  GameObject* tmpl = GameObject::createTemplate("T");
  GameObject* hand = GameObject::createTemplate("Hand", &tmpl->transform());
  hand->transform().setLocalPosition({1, 2, 3});
  auto* root = tmpl->addComponent<Probe>();
  auto* hp = hand->addComponent<Probe>();
  GameObject* outside = GameObject::create("outside");
  root->tag = "root";
  root->other = hand;
  root->peer = hp;
  hp->tag = "hand";
  hp->other = outside;          // points outside the template: kept
  EXPECT_TRUE(take().empty());  // templates never run hooks

  GameObject* parent = GameObject::create("parent");
  parent->transform().setPosition({10, 0, 0});
  // The last argument leaves the copy inactive, which holds back awake and enable until
  // setActive(true) below.
  GameObject* copy = World::instance().instantiate(*tmpl, &parent->transform(), false);
  EXPECT_TRUE(take().empty());  // left inactive: caller wires first
  auto* croot = copy->getComponent<Probe>();
  ASSERT_NE(croot, nullptr);
  EXPECT_NE(croot, root);
  EXPECT_EQ(croot->tag, "root");
  GameObject* chand = copy->transform().find("Hand")->gameObject();
  EXPECT_EQ(croot->other.get(), chand);
  EXPECT_EQ(croot->peer.get(), chand->getComponent<Probe>());
  EXPECT_EQ(chand->getComponent<Probe>()->other.get(), outside);
  // The parent stands at x = 10, the template root adds nothing, and Hand keeps its local (1, 2,
  // 3), which gives (11, 2, 3).
  EXPECT_EQ(chand->transform().position(), glm::vec3(11, 2, 3));

  copy->setActive(true);
  // Each object finishes awake and enable before its child starts, so a parent's awake runs before
  // the child's.
  EXPECT_EQ(take(), (V{"root.awake", "root.enable", "hand.awake", "hand.enable"}));
}

// A template as big as a level, its references crossing it in every direction: each one lands
// in the copy. The copy's id map must tell apart ids that differ only in slot index (a 32-bit
// size_t once lost the index, and the copies kept pointing at the template).
TEST_F(WorldTest, InstantiateRemapsEveryReferenceOfALargeTemplate) {
  constexpr size_t kParts = 300;
  GameObject* tmpl = GameObject::createTemplate("T");
  std::vector<Probe*> parts;
  for (size_t i = 0; i < kParts; ++i)
    parts.push_back(GameObject::createTemplate("part" + std::to_string(i), &tmpl->transform())
                        ->addComponent<Probe>());
  for (size_t i = 0; i < kParts; ++i) {
    // Each part points to the next, and the last wraps round to part 0, a reference that runs
    // backwards.
    parts[i]->peer = parts[(i + 1) % kParts];
    // A scattered pattern: part 100 gives 703 % 300, so it points to part 103. As 7 and 300 share
    // no factor, each part is the target exactly once.
    parts[i]->other = parts[(i * 7 + 3) % kParts]->gameObject();
  }
  GameObject* copy = World::instance().instantiate(*tmpl);
  // Finds a copied part by its child index, which works because the copy keeps the order in which
  // the parts were created.
  auto copied = [&](size_t i) { return copy->transform().child(i)->gameObject(); };
  for (size_t i = 0; i < kParts; ++i) {
    const Probe* p = copied(i)->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->peer.get(), copied((i + 1) % kParts)->getComponent<Probe>()) << "part " << i;
    EXPECT_EQ(p->other.get(), copied((i * 7 + 3) % kParts)) << "part " << i;
  }
}

TEST(RefMapTest, TellsApartIdsThatDifferOnlyInIndexOrGeneration) {
  RefMap m;
  std::set<size_t> hashes;
  uint32_t next = 1;
  // Six indices with four generations each make 24 ids. Some differ in a single high bit, such as
  // 1 and 0x80000001, which a hash that shifts bits away would merge.
  for (uint32_t index : {1u, 2u, 3u, 1u << 16, 0x80000001u, 0xffffffffu})
    for (uint32_t generation : {0u, 1u, 2u, 1u << 31}) {
      m.map[ObjectId{index, generation}] = ObjectId{next++, 7};
      hashes.insert(RefMap::Hash{}(ObjectId{index, generation}));
    }
  // Asks for more than the map needs: none of these 24 ids may share a hash, even though a map
  // would still work with collisions.
  EXPECT_EQ(hashes.size(), m.map.size());
  // The second walk visits the ids in the same order, so restarting the counter yields the value
  // stored for each.
  next = 1;
  for (uint32_t index : {1u, 2u, 3u, 1u << 16, 0x80000001u, 0xffffffffu})
    for (uint32_t generation : {0u, 1u, 2u, 1u << 31})
      EXPECT_EQ(m(ObjectId{index, generation}), (ObjectId{next++, 7}));
  EXPECT_EQ(m(ObjectId{4, 0}), (ObjectId{4, 0}));  // not in the map: kept
}

TEST_F(WorldTest, LookupsFollowHierarchyOrderAndActivity) {
  GameObject* a = GameObject::create("a");
  GameObject* a1 = GameObject::create("a1", &a->transform());
  GameObject* a2 = GameObject::create("a2", &a->transform());
  auto* p1 = a1->addComponent<Probe>();
  auto* p2 = a2->addComponent<Probe>();
  EXPECT_EQ(a->getComponentInChildren<Probe>(), p1);
  a1->setActive(false);
  EXPECT_EQ(a->getComponentInChildren<Probe>(), p2);
  // Passing true includes inactive objects, so the first child in order wins again.
  EXPECT_EQ(a->getComponentInChildren<Probe>(true), p1);
  EXPECT_EQ(a->getComponentsInChildren<Probe>(true), (std::vector<Probe*>{p1, p2}));
  EXPECT_EQ(World::instance().findObjectOfType<Probe>(), p2);
  // Turning off the component is enough to hide it from the search, although its object a2 stays
  // active.
  p2->setEnabled(false);
  EXPECT_EQ(World::instance().findObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(a->transform().find("a2"), &a2->transform());
  EXPECT_EQ(a->transform().child(0), &a1->transform());
}

TEST_F(WorldTest, KeptObjectsSurviveSceneUnload) {
  GameObject* kept = GameObject::create("kept");
  GameObject* gone = GameObject::create("gone");
  World::instance().keepAcrossLoads(kept);
  Ref<GameObject> rk(kept), rg(gone);
  // No frame follows, so the handle to the dropped object must be empty as soon as this returns.
  World::instance().unloadScene();
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rg);
}

TEST_F(WorldTest, ReparentKeepsWorldPoseOrLocalValues) {
  GameObject* p = GameObject::create("p");
  p->transform().setPosition({5, 0, 0});
  p->transform().setRotation(quatFromEuler({0, 90, 0}));
  p->transform().setLocalScale({2, 2, 2});
  GameObject* c = GameObject::create("c");
  c->transform().setPosition({1, 2, 3});
  // True keeps the world pose. Under a parent scaled by 2 the child's local scale has to become
  // 0.5 for its world scale to stay 1.
  c->transform().setParent(&p->transform(), true);
  const glm::vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 3, 1e-5);
  EXPECT_NEAR(c->transform().lossyScale().x, 1, 1e-5);
  // False keeps the local values instead, so the world pose may jump. Without a parent the two
  // positions are the same, and the object joins the end of the roots.
  c->transform().setParent(nullptr, false);
  EXPECT_EQ(c->transform().position(), c->transform().localPosition());
  EXPECT_EQ(World::instance().roots().back(), c);
  // The round trip must give back 200 degrees, not the equal turn of -160.
  glm::vec3 e = eulerFromQuat(quatFromEuler({30, 200, 10}));
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST_F(WorldTest, FixedStepsFollowTheAccumulatorWithCatchUpLimit) {
  GameObject* a = GameObject::create("a");
  a->addComponent<Probe>();
  // Drops the awake and enable entries, so that only the frame's own hooks are counted.
  take();
  // 0.333 / 0.02 is 16.65, and only whole steps run.
  World::instance().frame(1.0f);  // clamped to 0.333 s -> 16 steps
  int fixed = 0;
  for (auto& s : take()) fixed += s == "p.fixed";
  EXPECT_EQ(fixed, 16);
  Time::setTimeScale(0);
  // At normal speed 0.1 s would bring five fixed steps; with the time scale at 0 there are none.
  World::instance().frame(0.1f);
  for (auto& s : take()) EXPECT_NE(s, "p.fixed");
  Time::setTimeScale(1);
}

}  // namespace

namespace {

// Subsystems run by their slot, whatever order they were registered in.
struct Recorded final : Subsystem {
  // Keeps a reference to the caller's log, so the vector must outlive the subsystem.
  Recorded(SubsystemSlot s, std::string n, std::vector<std::string>& log)
      : order(s), name(std::move(n)), out(log) {}
  SubsystemSlot slot() const override { return order; }
  void preUpdate() override { out.push_back(name + " pre"); }
  void postUpdate() override { out.push_back(name + " post"); }
  void lateFrame() override { out.push_back(name + " late"); }
  SubsystemSlot order;
  std::string name;
  std::vector<std::string>& out;
};

TEST_F(WorldTest, SubsystemsRunInTheirSlotsOrderNotTheirRegistrationOrder) {
  std::vector<std::string> out;
  Recorded audio(SubsystemSlot::Audio, "audio", out),
      cameras(SubsystemSlot::FollowCameras, "cameras", out),
      input(SubsystemSlot::Input, "input", out), ui(SubsystemSlot::UiEvents, "ui", out);
  // Registered in an order that differs from the slots, so running them as registered would fail
  // the check.
  for (Subsystem* s : std::initializer_list<Subsystem*>{&audio, &ui, &cameras, &input})
    World::instance().addSubsystem(s);
  World::instance().frame(1.0f / 60);
  // The world was given pointers to local objects, so they are taken out before the test returns.
  for (Subsystem* s : std::initializer_list<Subsystem*>{&audio, &ui, &cameras, &input})
    World::instance().removeSubsystem(s);
  // Each phase goes through all four subsystems before the next begins, and the later phases keep
  // the slot order instead of reversing it.
  EXPECT_EQ(out, (std::vector<std::string>{"input pre", "ui pre", "cameras pre", "audio pre",
                                           "input post", "ui post", "cameras post", "audio post",
                                           "input late", "ui late", "cameras late", "audio late"}));
}

}  // namespace
