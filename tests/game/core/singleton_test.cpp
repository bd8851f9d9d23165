/*
 * Checks how a Singleton component finds, creates and gives up its one instance, with two small
 * components made for the purpose. TestService counts its creation hook, while EarlyCaller asks
 * for the service inside its own awake(), when the service may not have run its hook yet. Both
 * record into static fields that outlive a test, so SetUp() resets them.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "game/core/singleton.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

class TestService : public Singleton<TestService> {
  ENGINE_COMPONENT(TestService, Singleton<TestService>)
 public:
  static inline int awakes = 0;

 protected:
  // The hook runs for a component that becomes the instance and is skipped for a duplicate, so the
  // count shows how many were accepted.
  void OnAwakeEvent() override { ++awakes; }
};
ENGINE_TYPE(TestService, "TestService") {}

// Looks the service up from its own creation hook, before later scene objects have run theirs.
class EarlyCaller : public engine::Component {
  ENGINE_COMPONENT(EarlyCaller, engine::Component)
 public:
  static inline TestService* seen = nullptr;

 protected:
  void awake() override { seen = TestService::Instance(); }
};
ENGINE_TYPE(EarlyCaller, "EarlyCaller") {}

class SingletonTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    TestService::awakes = 0;
    EarlyCaller::seen = nullptr;
  }
  // Two scene roots adopted together, as a scene file loads them: the caller first.
  TestService* sceneWithEarlyCaller(bool logsEnabled) {
    engine::GameObject* caller = engine::GameObject::createTemplate("Caller");
    caller->addComponent<EarlyCaller>();
    engine::GameObject* host = engine::GameObject::createTemplate("Services");
    auto* service = host->addComponent<TestService>();
    // Set while both objects are still templates, because the early lookup that depends on it
    // happens during adoption.
    service->setIsSingletonLogsEnabled(logsEnabled);
    engine::World::instance().adoptIntoScene({caller, host});
    return service;
  }
};

TEST_F(SingletonTest, MissingServiceIsCreatedBareAndAnnounced) {
  TestService* s = TestService::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->name(), "[Singleton] TestService");
  EXPECT_EQ(TestService::awakes, 1);
  EXPECT_EQ(logTexts(engine::LogLevel::Info),
            std::vector<std::string>{"[Singleton] An instance of 'TestService' was created: "
                                     "[Singleton] TestService (GameObject)"});
  EXPECT_EQ(TestService::Instance(), s);
  // Still the one creation message: the second lookup returned the known instance and logged
  // nothing.
  EXPECT_EQ(m_Logs.size(), 1u);
  EXPECT_FALSE(TestService::IsInstanceNull());
}

TEST_F(SingletonTest, EarlyLookupFindsTheSceneServiceWhichThenRunsItsCreationOnce) {
  for (bool logsEnabled : {false, true}) {
    SCOPED_TRACE(logsEnabled);
    // A service left from the previous pass would count as the first instance and turn the new one
    // into a duplicate.
    restartEngine();
    m_Logs.clear();
    TestService::awakes = 0;
    TestService* service = sceneWithEarlyCaller(logsEnabled);
    EXPECT_EQ(EarlyCaller::seen, service);
    EXPECT_EQ(TestService::Instance(), service);
    // The early lookup reaches the service before its own awake(), which must then neither take
    // itself for a duplicate nor run the hook a second time.
    EXPECT_EQ(TestService::awakes, 1);
    EXPECT_EQ(engine::World::instance().findObject("[Singleton] TestService"), nullptr);
    if (logsEnabled)
      EXPECT_EQ(logTexts(engine::LogLevel::Info),
                std::vector<std::string>{"[Singleton] Found instance of 'TestService': Services"});
    else
      EXPECT_TRUE(m_Logs.empty());
  }
}

TEST_F(SingletonTest, DuplicateDestroysItsObjectSilentlyWithoutCreationHook) {
  auto* first = engine::GameObject::create("First")->addComponent<TestService>();
  engine::GameObject* second = engine::GameObject::create("Second");
  engine::Ref<engine::GameObject> secondRef(second);
  // Adding the component destroys the object it is added to, so the raw pointer and the returned
  // component must not be used afterwards. The Ref can still be asked whether the object exists.
  second->addComponent<TestService>();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(TestService::awakes, 1);
  EXPECT_EQ(TestService::Instance(), first);
  EXPECT_TRUE(m_Logs.empty());
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsAbsent) {
  engine::GameObject* first = engine::GameObject::create("First");
  first->addComponent<TestService>();
  engine::destroy(first);
  EXPECT_TRUE(TestService::IsInstanceNull());
  // A newcomer registers itself normally...
  auto* second = engine::GameObject::create("Second")->addComponent<TestService>();
  EXPECT_EQ(TestService::awakes, 2);
  EXPECT_EQ(TestService::Instance(), second);
  // ...and with none left the lookup searches again, then creates.
  engine::destroy(second->gameObject());
  TestService* third = TestService::Instance();
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second);
  EXPECT_EQ(third->gameObject()->name(), "[Singleton] TestService");
}

TEST_F(SingletonTest, DontDestroyLoadMovesToRootAndSurvivesSceneUnload) {
  engine::GameObject* parent = engine::GameObject::createTemplate("Parent");
  engine::GameObject* host = engine::GameObject::createTemplate("Host", &parent->transform());
  // Set before adoption, since the move to the root happens while the object goes live.
  host->addComponent<TestService>()->DontDestroyLoad = true;
  engine::World::instance().adoptIntoScene({parent});
  // Had the host stayed under Parent, it would have gone away with it when the scene is unloaded.
  EXPECT_EQ(host->transform().parent(), nullptr);
  engine::Ref<engine::GameObject> hostRef(host), parentRef(parent);
  engine::World::instance().unloadScene();
  EXPECT_TRUE(hostRef);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(TestService::IsInstanceNull());
}

}  // namespace
