#include <gtest/gtest.h>

#include "engine/render/follow_camera.h"
#include "game/presentation/player_display.h"
#include "tests/game/player/climbing_fixture.h"

using namespace climbtest;

namespace {

class CameraManagerTest : public ClimbingTest {
 protected:
  void SetUp() override {
    ClimbingTest::SetUp();
    testLevel("cam", miniLevel("Cam", {miniFigure("Figure", {2, 3, 0}, true, "")}));
    services({"test/cam.json"});
    cameras = CameraManager::Instance();
    follow = cameras->PlayerCamera();
    ASSERT_TRUE(follow);
    ASSERT_TRUE(cameras->MainCamera());
    EXPECT_EQ(cameras->MainCamera()->gameObject()->name(), "Main Camera");
    focusToken = CameraManager::onFocusOnPlayer.add([this] { ++focuses; });
  }
  void TearDown() override {
    CameraManager::onFocusOnPlayer.remove(focusToken);
    ClimbingTest::TearDown();
  }
  // Frames until the focus is announced, up to a limit.
  int framesUntilFocus(int limit) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (focuses > 0) return i;
    }
    return -1;
  }

  CameraManager* cameras = nullptr;
  engine::FollowCamera* follow = nullptr;
  int focuses = 0;
  engine::Event<>::Token focusToken = 0;
};

// Off in the frame of the level's arrival, on the player one frame later, following and on two
// frames later, and the focus half a second of real time after that, whatever the time scale.
TEST_F(CameraManagerTest, TheFollowCameraIsHandedOverInTwoFramesAndTheFocusComesHalfASecondLater) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
    engine::Time::setTimeScale(timeScale);
    focuses = 0;
    Level* level = loadLevel(1);
    ASSERT_TRUE(level);
    PlayerMainBodyPart* player = level->Player();
    EXPECT_FALSE(follow->enabled());
    frames(1);
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(follow->transform().position(), player->transform().position());
    frames(1);
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(follow->follow(), &player->transform());
    EXPECT_EQ(focuses, 0);
    // 0.5 s is 30 frames of 1/60 s, counted from the frame after the follow camera went on
    // (the delayed call made in that frame's routine does not get that frame's time).
    EXPECT_EQ(framesUntilFocus(40), 30);
    seconds(1);
    EXPECT_EQ(focuses, 1);
    GameManager::onGameReset.raise();
    frames(1);
  }
}

TEST_F(CameraManagerTest, TheFocusIsNotAnnouncedOnceTheManagerIsInactive) {
  loadLevel(1);
  frames(2);
  cameras->gameObject()->setActive(false);
  seconds(1);
  EXPECT_EQ(focuses, 0);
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
  ASSERT_EQ(display->Head(), head);
  follow->setEnabled(false);  // the rendering camera keeps the rotation given here
  engine::Transform& camera = cameras->MainCamera()->transform();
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
  EXPECT_EQ(tmpl->getComponent<PlayerDisplay>()->Head(), nullptr);
  engine::destroyImmediate(tmpl);
}

}  // namespace
