// The pool framework with one small concrete pool and item, made here only to prove it.
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "game/utils/pool_manager.h"
#include "game/utils/pool_manager_base.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

class Bullet : public Poolable {
  ENGINE_COMPONENT(Bullet, Poolable)
 public:
  using Poolable::takeBack;
};
ENGINE_TYPE(Bullet, "Bullet") {}

class BulletPool : public PoolManagerBase<Bullet> {
  ENGINE_COMPONENT(BulletPool, PoolManagerBase<Bullet>)
 public:
  void set(Bullet* templ, std::vector<Bullet*> raw) {
    m_TemplatePoolable = templ;
    m_RawPoolables.clear();
    for (Bullet* b : raw) m_RawPoolables.emplace_back(b);
  }
};
ENGINE_TYPE(BulletPool, "BulletPool") {}

class PoolTest : public gametest::GameTest {
 protected:
  // A pool with `placed` pre-placed items (named "P0", "P1", ...) and a bullet template.
  void build(int placed, bool withNone = false) {
    m_Templ = engine::GameObject::createTemplate("BulletTemplate")->addComponent<Bullet>();
    engine::GameObject* o = engine::GameObject::createTemplate("Pool");
    m_Pool = o->addComponent<BulletPool>();
    std::vector<Bullet*> raw;
    for (int i = 0; i < placed; ++i) {
      raw.push_back(engine::GameObject::createTemplate("P" + std::to_string(i), &o->transform())
                        ->addComponent<Bullet>());
      if (withNone && i == 0) raw.push_back(nullptr);
    }
    m_Pool->set(m_Templ, raw);
    other = engine::GameObject::createTemplate("Elsewhere");
    engine::World::instance().adoptIntoScene({o, other});
  }
  std::string name(Bullet* b) { return b ? b->gameObject()->name() : "none"; }

  Bullet* m_Templ = nullptr;
  BulletPool* m_Pool = nullptr;
  engine::GameObject* other = nullptr;
};

TEST_F(PoolTest, PrePlacedItemsComeOutLastFirstThenNewOnesFromTheTemplate) {
  build(3);
  std::vector<std::string> given;
  m_Pool->onGiven.add([&](Bullet* b) { given.push_back(name(b)); });
  EXPECT_EQ(m_Pool->freeCount(), 3u);
  Bullet* a = m_Pool->GetPoolable();
  Bullet* b = m_Pool->GetPoolable();
  Bullet* c = m_Pool->GetPoolable();
  EXPECT_EQ(name(a), "P2");
  EXPECT_EQ(name(b), "P1");
  EXPECT_EQ(name(c), "P0");
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform().parent(), &m_Pool->transform());
  // Empty: a new item on every call, not announced.
  Bullet* n1 = m_Pool->GetPoolable();
  Bullet* n2 = m_Pool->GetPoolable();
  ASSERT_TRUE(n1 && n2);
  EXPECT_NE(n1, n2);
  EXPECT_EQ(n1->transform().parent(), &m_Pool->transform());
  EXPECT_EQ(n1->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(n1->gameObject()->activeSelf());
  EXPECT_EQ(given, (std::vector<std::string>{"P2", "P1", "P0"}));
  // Back in any order, out last-in first-out.
  for (Bullet* x : {b, n1, a}) {
    x->gameObject()->setActive(true);
    x->transform().setParent(&other->transform(), true);
    x->transform().setLocalPosition({3, 4, 5});
    x->takeBack();
    EXPECT_EQ(x->transform().parent(), &m_Pool->transform());
    EXPECT_EQ(x->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(x->gameObject()->activeSelf());
  }
  EXPECT_EQ(m_Pool->GetPoolable(), a);
  EXPECT_EQ(m_Pool->GetPoolable(), n1);
  EXPECT_EQ(m_Pool->GetPoolable(), b);
}

TEST_F(PoolTest, AnItemTakenBackTwiceIsOnTheStackOnce) {
  build(1);
  Bullet* a = m_Pool->GetPoolable();
  a->takeBack();
  a->takeBack();
  EXPECT_EQ(m_Pool->freeCount(), 1u);
  EXPECT_EQ(m_Pool->GetPoolable(), a);
  EXPECT_EQ(m_Pool->freeCount(), 0u);
}

TEST_F(PoolTest, AnInactivePoolTakesNothingBack) {
  build(1);
  Bullet* a = m_Pool->GetPoolable();
  a->transform().setParent(&other->transform(), true);
  a->gameObject()->setActive(true);
  Bullet* made = m_Pool->GetPoolable();  // made ones stay subscribed while the pool is off
  made->transform().setParent(&other->transform(), true);
  m_Pool->gameObject()->setActive(false);
  m_Logs.clear();
  made->takeBack();
  EXPECT_EQ(logTexts(LogLevel::Warning), std::vector<std::string>{"Object is inactive"});
  EXPECT_EQ(made->transform().parent(), &other->transform());
  a->takeBack();  // pre-placed ones are unsubscribed while it is off
  EXPECT_EQ(a->transform().parent(), &other->transform());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(logTexts(LogLevel::Warning).size(), 1u);
  // Switched on again, it collects its pre-placed items.
  m_Pool->gameObject()->setActive(true);
  EXPECT_EQ(a->transform().parent(), &m_Pool->transform());
  EXPECT_EQ(m_Pool->freeCount(), 1u);
}

TEST_F(PoolTest, GoneEntriesAreSkipped) {
  build(3, /*withNone=*/true);
  EXPECT_EQ(m_Pool->freeCount(), 3u);  // the none entry among the pre-placed ones is skipped
  Bullet* top = m_Pool->GetPoolable();
  top->takeBack();
  engine::destroy(top->gameObject());
  EXPECT_EQ(name(m_Pool->GetPoolable()), "P1");  // the destroyed one is passed over
  EXPECT_TRUE(logTexts(LogLevel::Error).empty());
}

TEST_F(PoolTest, NoTakeBackReachesAPoolThatIsGone) {
  build(0);
  Bullet* made = m_Pool->GetPoolable();
  made->transform().setParent(&other->transform(), true);
  ASSERT_EQ(made->onTakenBack.size(), 1u);
  engine::destroy(m_Pool->gameObject());
  frames(1);  // freed
  EXPECT_EQ(made->onTakenBack.size(), 0u);
  made->takeBack();  // nobody listens
  EXPECT_EQ(made->transform().parent(), &other->transform());
}

TEST_F(PoolTest, WithoutATemplateAnEmptyPoolHandsOutNone) {
  build(0);
  m_Pool->set(nullptr, {});
  EXPECT_EQ(m_Pool->GetPoolable(), nullptr);
  EXPECT_EQ(logTexts(LogLevel::Error).size(), 1u);
}

// The pool base is looked up under its own type: the scene's concrete pool is found; without one
// nothing is created for an abstract type.
TEST_F(PoolTest, TheAbstractPoolBaseIsFoundButNeverCreated) {
  EXPECT_EQ(PoolManagerBase<Bullet>::Instance(), nullptr);
  EXPECT_EQ(logTexts(LogLevel::Error),
            std::vector<std::string>{"[Singleton] 'PoolManagerBase<Bullet>' is abstract: no "
                                     "instance can be created, returning null."});
  EXPECT_EQ(engine::World::instance().findObject("[Singleton] PoolManagerBase<Bullet>"), nullptr);
  build(0);
  EXPECT_EQ(PoolManagerBase<Bullet>::Instance(), m_Pool);
  engine::GameObject::create("PoolManager")->addComponent<PoolManager>();
  frames(1);
}

}  // namespace
