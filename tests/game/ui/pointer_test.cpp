#include <gtest/gtest.h>

#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "game/ball/ball.h"
#include "game/ball/basket.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_handler.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/pointer.h"
#include "game/tutorial/tutorial_handler.h"
#include "game/ui/basket_marker.h"
#include "game/ui/pointer_handler.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

// A camera 10 units in front of the plane z = 0, a 540 x 960 canvas at scale 1 and the arrow
// (72 x 72, so hh = 36) on it, and a target to point at.
const char* kScene = R"({"objects": [
  {"name": "CameraManager", "components": [{"type": "CameraManager"}], "children": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "PlayerCamera", "components": [{"type": "FollowCamera"}]}]},
  {"name": "MainCanvas", "components": [
     {"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "CanvasScaler", "m_UiScaleMode": 1, "m_ReferenceResolution": [540, 960], "m_MatchWidthOrHeight": 0.5},
     {"type": "MainCanvas"}],
   "children": [{"name": "Pointer", "active": false, "components": [
       {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [72, 72]},
       {"type": "Image"}, {"type": "Pointer"}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform", "m_SizeDelta": [30, 30]}, {"type": "Image"}]}]}]},
  {"name": "Target"}
]})";

class PointerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    loadScene(kScene);
    m_Pointer = engine::World::instance().findObjectsOfType<Pointer>(true).front();
    target = &engine::World::instance().findObject("Target")->transform();
  }
  // Puts the target where the camera sees it at screen point (x, y) and lets the arrow follow.
  void targetAtScreen(float x, float y) {
    engine::Camera* camera = CameraManager::Instance()->MainCamera();
    target->setPosition(camera->screenToWorldPoint({x, y, 10.0f}));
    frames(1);
  }
  engine::GameObject* icon() { return m_Pointer->transform().find("Icon")->gameObject(); }
  Pointer* m_Pointer = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(PointerTest, OnScreenTheArrowIsOffAndOffScreenItSitsAtTheEdgePointingOut) {
  m_Pointer->SetTarget(target);
  EXPECT_TRUE(m_Pointer->gameObject()->activeSelf());
  targetAtScreen(270, 480);
  EXPECT_FALSE(m_Pointer->isShown());
  EXPECT_FALSE(icon()->activeSelf());
  targetAtScreen(0.5f, 480);  // just inside the left edge
  EXPECT_FALSE(m_Pointer->isShown());

  // Far left and below: half its size in from the left and the bottom (x = hw, y = hh), so all
  // of it shows, pointing down-left.
  targetAtScreen(-400, -300);
  EXPECT_TRUE(m_Pointer->isShown());
  EXPECT_TRUE(icon()->activeSelf());
  EXPECT_NEAR(m_Pointer->arrowPos().x, 36.0f, 1e-3f);
  EXPECT_NEAR(m_Pointer->arrowPos().y, 36.0f, 1e-3f);
  const float angle = m_Pointer->angle();
  EXPECT_GT(angle, 90.0f);
  EXPECT_LT(angle, 180.0f);
  const glm::vec3 up = m_Pointer->transform().up();
  EXPECT_NEAR(glm::normalize(glm::vec2(up)).x, glm::normalize(glm::vec2(-400 - 36, -300 - 36)).x,
              1e-3f);
  // Placed in canvas units (the scale is 1 here), anchored bottom-left; the icon stays upright.
  EXPECT_NEAR(m_Pointer->gameObject()->getComponent<engine::RectTransform>()->anchoredPosition().y,
              36.0f, 1e-3f);
  EXPECT_TRUE(std::abs(glm::dot(icon()->transform().rotation(), glm::quat(1, 0, 0, 0))) > 0.9999f);

  // Above the screen: a full arrow height free at the top; pointing up.
  targetAtScreen(300, 2000);
  EXPECT_NEAR(m_Pointer->arrowPos().y, 960.0f - 72.0f, 1e-3f);
  EXPECT_NEAR(m_Pointer->arrowPos().x, 300.0f, 1e-2f);
  EXPECT_NEAR(m_Pointer->angle(), 0.0f, 0.1f);
  // Right of the screen: pointing right (a quarter turn clockwise).
  targetAtScreen(900, 480);
  EXPECT_NEAR(m_Pointer->arrowPos().x, 540.0f - 36.0f, 1e-3f);
  EXPECT_NEAR(m_Pointer->angle(), -90.0f, 0.1f);
}

TEST_F(PointerTest, TheClampStaysBetweenItsMarginsEvenOnScreensTooShortForBoth) {
  struct Case {
    glm::vec2 s;
    engine::ScreenRect area;
    glm::vec2 expected;
  };
  const engine::ScreenRect phone{0, 0, 540, 960};
  // A phone with a notch (the top 60 px) and a home bar (30 px), and a HUD row 84 px below
  // the notch: the arrow keeps below the row.
  const engine::ScreenRect notched{0, 30, 540, 900 - 84 - 30};
  const Case cases[] = {
      {{-5, -5}, phone, {36, 36}},
      {{600, 5000}, phone, {504, 888}},
      {{270, 500}, phone, {270, 500}},
      {{0, 960}, phone, {36, 888}},
      {{-5, -5}, notched, {36, 66}},
      {{300, 5000}, notched, {300, 816 - 72}},
      {{600, 400}, notched, {504, 400}},
      // 100 pixels high: the range [36, 28] is upside down. Below the minimum goes to the
      // minimum, else above the maximum to the maximum; nothing lands outside [28, 36].
      {{50, -10}, {0, 0, 540, 100}, {50, 36}},
      {{50, 30}, {0, 0, 540, 100}, {50, 36}},
      {{50, 500}, {0, 0, 540, 100}, {50, 28}},
      // 50 pixels wide, the same across.
      {{-10, 50}, {0, 0, 50, 960}, {36, 50}},
      {{40, 50}, {0, 0, 50, 960}, {14, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s.x << "," << c.s.y << " in " << c.area.x << ","
                                    << c.area.y << " " << c.area.width << "x" << c.area.height);
    EXPECT_EQ(Pointer::clampToEdges(c.s, c.area, 0.0f, glm::vec2(36.0f)), c.expected);
  }
  // The edges themselves are on screen: no arrow there.
  const glm::vec2 screen(540, 960);
  for (glm::vec2 s : {glm::vec2(0, 480), glm::vec2(540, 480), glm::vec2(270, 0),
                      glm::vec2(270, 960), glm::vec2(0, 0)})
    EXPECT_TRUE(Pointer::isOnScreen(s, screen)) << s.x << "," << s.y;
  for (glm::vec2 s : {glm::vec2(-0.01f, 480), glm::vec2(540.01f, 480), glm::vec2(270, -0.01f),
                      glm::vec2(270, 960.01f)})
    EXPECT_FALSE(Pointer::isOnScreen(s, screen)) << s.x << "," << s.y;
}

TEST_F(PointerTest, ATargetOfNoneOrOneThatWentAwayHidesTheArrow) {
  m_Pointer->SetTarget(target);
  targetAtScreen(-100, 480);
  EXPECT_TRUE(m_Pointer->isShown());
  m_Pointer->SetTarget(nullptr);
  EXPECT_FALSE(m_Pointer->gameObject()->activeSelf());
  EXPECT_EQ(m_Pointer->target(), nullptr);

  m_Pointer->SetTarget(target);
  targetAtScreen(-100, 480);
  engine::destroy(target->gameObject());
  frames(1);
  EXPECT_FALSE(m_Pointer->gameObject()->activeSelf());
  m_Pointer->Hide();
  EXPECT_FALSE(m_Pointer->gameObject()->activeSelf());
}

// The handler in the game's own scene: it shows the arrow from the level's start to its end.
class PointerHandlerTest : public gametest::GameTest {
 protected:
  void boot(int level) {
    engine::Prefs::setInt("LevelSaving", level);
    loadGameScene();
    seconds(2.5);
    m_Handler = engine::World::instance().findObjectOfType<PointerHandler>();
    ASSERT_TRUE(m_Handler);
  }
  bool active() { return m_Handler->getPointer()->gameObject()->activeSelf(); }
  PointerHandler* m_Handler = nullptr;
};

TEST_F(PointerHandlerTest, TheArrowFollowsTheBallFromTheStartUntilTheGameEndsAndNotAfterAContinue) {
  boot(2);
  EXPECT_FALSE(active());
  InputHandler::onPointerDown.raise({270, 100});  // closes the start popup: the level starts
  InputHandler::onPointerUp.raise({270, 100});
  seconds(0.4);
  ASSERT_TRUE(active());
  Level* level = LevelManager::Instance()->CurrentLevel();
  EXPECT_EQ(m_Handler->getPointer()->target(), &level->Ball()->transform());
  level->GameFinished(ePlayerType::Enemy);
  EXPECT_FALSE(active());
  EXPECT_FALSE(m_Handler->canShow());
  seconds(1.6);  // failed
  GameManager::Instance()->LevelContinued();
  GameManager::onLevelStarted.raise();
  EXPECT_FALSE(active());
  // The next load allows it again.
  GameManager::onGameReset.raise();
  EXPECT_TRUE(m_Handler->canShow());
  EXPECT_FALSE(active());
}

// The player's own basket has its arrow on every level, from the start framing on: on a phone
// level 2 starts with that basket off the left edge. It goes when the game of the level ends,
// and each load aims it at the new level's basket.
TEST_F(PointerHandlerTest, ThePlayersBasketHasItsArrowFromTheLoadUntilTheGameEnds) {
  engine::Display::setScreenSize(540, 960);
  boot(2);
  auto* marker = engine::World::instance().findObjectOfType<BasketMarker>();
  ASSERT_TRUE(marker && marker->getPointer());
  Pointer* arrow = marker->getPointer();
  Level* level = LevelManager::Instance()->CurrentLevel();
  Basket* own = nullptr;
  for (Basket* b : level->gameObject()->getComponentsInChildren<Basket>())
    if (b->PlayerType() == ePlayerType::Player) own = b;
  ASSERT_TRUE(own);
  EXPECT_EQ(arrow->target(), &own->transform());
  const glm::vec3 at =
      CameraManager::Instance()->MainCamera()->worldToScreenPoint(own->transform().position());
  const bool off = !Pointer::isOnScreen(glm::vec2(at), {540, 960});
  EXPECT_EQ(arrow->isShown(), off) << "before the start tap";
  EXPECT_TRUE(off) << "level 2 on this phone starts with the basket off the screen";
  EXPECT_LT(arrow->arrowPos().x, 100.0f) << "at the left edge, toward the basket";
  level->GameFinished(ePlayerType::Player);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  seconds(1.6);
  GameManager::Instance()->LoadLevel();
  seconds(1.0);
  Level* next = LevelManager::Instance()->CurrentLevel();
  ASSERT_TRUE(next && next != level);
  ASSERT_TRUE(arrow->target());
  EXPECT_TRUE(arrow->target()->gameObject()->getComponent<Basket>());
  EXPECT_TRUE(arrow->target()->isChildOf(&next->transform()));
}

// On the first level the tutorial's arrow points the carried ball to the basket; the basket's own
// arrow would sit half under it at the same edge, so it steps aside while that one is drawn.
TEST_F(PointerHandlerTest, TheBasketArrowStepsAsideWhileTheTutorialsArrowPointsThere) {
  engine::Display::setScreenSize(540, 960);
  boot(1);
  auto* marker = engine::World::instance().findObjectOfType<BasketMarker>();
  auto* tutorial = engine::World::instance().findObjectOfType<TutorialHandler>();
  ASSERT_TRUE(marker && marker->getPointer() && tutorial && tutorial->getPointer());
  Pointer* own = marker->getPointer();
  Pointer* hint = tutorial->getPointer();
  engine::Transform* basket = own->target();
  ASSERT_TRUE(basket);
  // The basket far off the left edge: both arrows have something to show.
  basket->setPosition(basket->position() + glm::vec3(-60.0f, 0.0f, 0.0f));
  frames(2);
  EXPECT_TRUE(own->isShown()) << "alone, the basket's arrow shows";
  hint->SetTarget(basket);
  frames(2);
  EXPECT_TRUE(hint->isShown());
  EXPECT_FALSE(own->isShown()) << "two arrows at one edge for one basket";
  hint->Hide();
  frames(2);
  EXPECT_TRUE(own->isShown()) << "back once the tutorial's arrow is gone";
}

}  // namespace
