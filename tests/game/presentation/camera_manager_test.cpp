#include <gtest/gtest.h>

#include "engine/render/follow_camera.h"
#include "game/presentation/player_display.h"
#include "tests/game/player/climbing_fixture.h"

using namespace game;

using namespace climbtest;

namespace {

class CameraManagerTest : public ClimbingTest {
 protected:
  void SetUp() override {
    ClimbingTest::SetUp();
    testLevel("cam", miniLevel("Cam", {miniFigure("Figure", {2, 3, 0}, true, "")}));
    services({"test/cam.json"});
    m_Cameras = CameraManager::Instance();
    m_Follow = m_Cameras->playerCamera();
    ASSERT_TRUE(m_Follow);
    ASSERT_TRUE(m_Cameras->MainCamera());
    EXPECT_EQ(m_Cameras->MainCamera()->gameObject()->name(), "Main Camera");
    m_FocusToken = CameraManager::onFocusOnPlayer.add([this] { ++m_Focuses; });
  }
  void TearDown() override {
    CameraManager::onFocusOnPlayer.remove(m_FocusToken);
    ClimbingTest::TearDown();
  }
  // Frames until the focus is announced, up to a limit.
  int framesUntilFocus(int limit) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (m_Focuses > 0) return i;
    }
    return -1;
  }

  CameraManager* m_Cameras = nullptr;
  engine::FollowCamera* m_Follow = nullptr;
  int m_Focuses = 0;
  engine::Event<>::Token m_FocusToken = 0;
};

// Off in the frame of the level's arrival, on the player one frame later, following and on two
// frames later, and the focus half a second of real time after that, whatever the time scale.
TEST_F(CameraManagerTest, TheFollowCameraIsHandedOverInTwoFramesAndTheFocusComesHalfASecondLater) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
    engine::Time::setTimeScale(timeScale);
    m_Focuses = 0;
    Level* level = loadLevel(1);
    ASSERT_TRUE(level);
    PlayerMainBodyPart* player = level->Player();
    EXPECT_FALSE(m_Follow->enabled());
    frames(1);
    EXPECT_FALSE(m_Follow->enabled());
    EXPECT_EQ(m_Follow->transform().position(), player->transform().position());
    frames(1);
    EXPECT_TRUE(m_Follow->enabled());
    EXPECT_EQ(m_Follow->follow(), &player->transform());
    EXPECT_EQ(m_Focuses, 0);
    // 0.5 s is 30 frames of 1/60 s, counted from the frame after the follow camera went on
    // (the delayed call made in that frame's routine does not get that frame's time).
    EXPECT_EQ(framesUntilFocus(40), 30);
    seconds(1);
    EXPECT_EQ(m_Focuses, 1);
    GameManager::onGameReset.raise();
    frames(1);
  }
}

TEST_F(CameraManagerTest, TheFocusIsNotAnnouncedOnceTheManagerIsInactive) {
  loadLevel(1);
  frames(2);
  m_Cameras->gameObject()->setActive(false);
  seconds(1);
  EXPECT_EQ(m_Focuses, 0);
}

TEST_F(CameraManagerTest, TheDisplayKeepsAboveTheHeadAndFacesTheCamera) {
  // A figure root turned away, its head bone and the display beside it.
  Json figure = {{"name", "Figure"},
                 {"rotation", {0, 90, 30}},
                 {"children",
                  {{{"name", "Body"}, {"children", {{{"name", "head"}, {"position", {0, 1, 0}}}}}},
                   {{"name", "Display"}, {"components", {{{"type", "PlayerDisplay"}}}}}}}};
  engine::GameObject* tmpl = engine::Content::buildTemplate(figure.dump(), "figure");
  engine::GameObject* copy = engine::World::instance().instantiate(*tmpl);
  engine::destroyImmediate(tmpl);
  engine::Transform* head = copy->transform().find("Body")->find("head");
  auto* display = copy->transform().find("Display")->gameObject()->getComponent<PlayerDisplay>();
  ASSERT_EQ(display->head(), head);
  m_Follow->setEnabled(false);  // the rendering camera keeps the rotation given here
  engine::Transform& camera = m_Cameras->MainCamera()->transform();
  camera.setEulerAngles({10, -20, 0});
  for (glm::vec3 at : {glm::vec3(3, 4, 0), glm::vec3(-2, 7, 1)}) {
    head->setPosition(at);
    frames(1);
    const glm::vec3 p = display->transform().position();
    EXPECT_NEAR(p.x, at.x, 1e-4f);
    EXPECT_NEAR(p.y, at.y + 1.15f, 1e-4f);
    EXPECT_NEAR(p.z, at.z, 1e-4f);
    EXPECT_GT(std::abs(glm::dot(display->transform().rotation(), camera.rotation())), 1.0f - 1e-5f);
  }
}

TEST_F(CameraManagerTest, ADisplayWithoutParentHasNoHead) {
  Json lone = {{"name", "Display"}, {"components", {{{"type", "PlayerDisplay"}}}}};
  engine::GameObject* tmpl = engine::Content::buildTemplate(lone.dump(), "lone");
  EXPECT_EQ(tmpl->getComponent<PlayerDisplay>()->head(), nullptr);
  engine::destroyImmediate(tmpl);
}

}  // namespace
