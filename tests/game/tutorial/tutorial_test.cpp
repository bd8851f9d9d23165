#include <gtest/gtest.h>

#include "engine/platform/display.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_metrics.h"
#include "game/ball/basket.h"
#include "game/ball/tutorial_ball.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/level_manager.h"
#include "game/input/input_handler.h"
#include "game/input/main_canvas.h"
#include "game/player/player_main_body_part.h"
#include "game/player/stickable_part.h"
#include "game/presentation/camera_manager.h"
#include "game/tutorial/basket_pointer.h"
#include "game/tutorial/hint_line.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_handler.h"
#include "game/tutorial/tutorial_helper.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;
using Stage = TutorialHandler::EStage;

class TutorialTest : public gametest::GameTest {
 protected:
  // The game's scene on level n, up to the camera's focus on the player.
  void boot(int n = 1) {
    engine::Prefs::setInt("LevelSaving", n);
    loadGameScene();
    m_Handler = engine::World::instance().findObjectsOfType<TutorialHandler>(true).front();
    seconds(0.6);
  }
  void press() {
    InputHandler::onPointerDown.raise({270, 100});
    frames(1);
  }
  void release() {
    InputHandler::onPointerUp.raise({270, 100});
    frames(1);
  }
  bool on() const { return m_Handler->gameObject()->activeInHierarchy(); }
  bool handShown() const { return m_Handler->hand()->gameObject()->activeInHierarchy(); }
  Level* level() const { return LevelManager::Instance()->CurrentLevel(); }
  template <typename A>
  A* arrow() const {
    for (A* a : level()->gameObject()->getComponentsInChildren<A>(true))
      if (&a->type() == &A::staticType()) return a;
    return nullptr;
  }
  glm::vec2 canvasPointOf(const glm::vec3& world) const {
    const glm::vec3 s = CameraManager::Instance()->MainCamera()->worldToScreenPoint(world);
    return glm::vec2(s) / MainCanvas::Instance()->Canvas()->scaleFactor();
  }
  glm::vec2 handPos() const { return m_Handler->hand()->anchoredPosition(); }
  engine::Transform* handPoint(int i) const {
    return level()->Player()->StickableParts()[i]->handPoint();
  }

  TutorialHandler* m_Handler = nullptr;
};

TEST_F(TutorialTest, TheHintsFollowThePressesAndTheBallUntilTheMessageSwitchesItOff) {
  boot();
  ASSERT_TRUE(on());
  EXPECT_EQ(m_Handler->stage(), Stage::Waiting);
  EXPECT_TRUE(m_Handler->block()->gameObject()->activeSelf());
  seconds(2.5);
  EXPECT_EQ(m_Handler->stage(), Stage::FirstHint);
  EXPECT_FALSE(m_Handler->block()->gameObject()->activeSelf());
  ASSERT_TRUE(handShown());
  // The full gesture starts at hand 0 and presses down over half a second.
  frames(10);
  EXPECT_LT(m_Handler->hand()->transform().localScale().x, 1.0f);
  EXPECT_GT(m_Handler->hand()->transform().localScale().x, 0.7f);
  TutorialHelper* helper = level()->gameObject()->getComponent<TutorialHelper>();
  ASSERT_TRUE(helper);
  seconds(1.2);  // moved to the first point (as the camera saw it when the gesture began)
  EXPECT_LT(glm::distance(handPos(), canvasPointOf(helper->FirstMovingPoint()->position())), 20.0f);

  press();  // any press, on the hand or not
  EXPECT_EQ(m_Handler->stage(), Stage::FirstDrag);
  EXPECT_NEAR(m_Handler->hand()->transform().localScale().x, 0.7f,
              1e-4f);  // the drag variant: pressed
  EXPECT_LT(glm::distance(handPos(), canvasPointOf(handPoint(0)->position())), 5.0f);
  release();
  EXPECT_EQ(m_Handler->stage(), Stage::SecondHint);
  EXPECT_LT(glm::distance(handPos(), canvasPointOf(handPoint(1)->position())), 5.0f);
  TutorialArrow* ballArrow = arrow<TutorialArrow>();
  BasketPointer* basketArrow = arrow<BasketPointer>();
  ASSERT_TRUE(ballArrow && basketArrow);
  EXPECT_FALSE(ballArrow->arrowTransform()->gameObject()->activeSelf());
  takeEvents();

  press();
  EXPECT_EQ(m_Handler->stage(), Stage::ToTheBall);
  EXPECT_FALSE(handShown());
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"onEndDragTutorial"});
  EXPECT_TRUE(ballArrow->arrowTransform()->gameObject()->activeSelf());
  frames(30);
  EXPECT_TRUE(std::abs(glm::dot(ballArrow->transform().rotation(),
                                CameraManager::Instance()->MainCamera()->transform().rotation())) >
              0.9999f);
  press();  // no further press counts
  EXPECT_EQ(m_Handler->stage(), Stage::ToTheBall);

  TutorialBall::onTaken.raise();
  EXPECT_EQ(m_Handler->stage(), Stage::ToTheBasket);
  EXPECT_FALSE(ballArrow->gameObject()->activeSelf());
  EXPECT_TRUE(basketArrow->arrowTransform()->gameObject()->activeSelf());
  EXPECT_EQ(m_Handler->getPointer()->target(), helper->BasketPoint());
  TutorialBall::onTaken.raise();  // the handler reacts once
  EXPECT_EQ(m_Handler->stage(), Stage::ToTheBasket);

  Basket::onScored.raise(ePlayerType::Enemy);  // a score by either side ends it
  EXPECT_EQ(m_Handler->stage(), Stage::Message);
  EXPECT_FALSE(m_Handler->getPointer()->gameObject()->activeSelf());
  EXPECT_FALSE(basketArrow->gameObject()->activeSelf());
  ASSERT_TRUE(m_Handler->hintDisplay()->gameObject()->activeSelf());
  EXPECT_EQ(m_Handler->hintDisplay()->transform().localScale(), glm::vec3(0));
  seconds(0.55);
  EXPECT_EQ(m_Handler->hintDisplay()->transform().localScale(), glm::vec3(1));
  seconds(2.4);
  EXPECT_TRUE(on());
  seconds(0.2);
  EXPECT_FALSE(on());
  EXPECT_EQ(m_Handler->stageName(), nullptr);
  // Off for good, even on level 1 again.
  GameManager::Instance()->LoadLevel();
  seconds(4);
  EXPECT_FALSE(on());
}

TEST_F(TutorialTest, LevelTwoSwitchesItOffAtOnce) {
  boot(2);
  EXPECT_FALSE(on());
  EXPECT_FALSE(m_Handler->block()->gameObject()->activeSelf());
  engine::Prefs::setInt("LevelSaving", 1);
  GameManager::Instance()->LoadLevel();
  seconds(5);
  EXPECT_FALSE(on());
}

TEST_F(TutorialTest, PressesBeforeTheFirstHintDoNotCount) {
  boot();
  press();
  release();
  press();
  release();
  EXPECT_EQ(m_Handler->stage(), Stage::Waiting);
  seconds(2.5);
  EXPECT_EQ(m_Handler->stage(), Stage::FirstHint);
  press();
  EXPECT_EQ(m_Handler->stage(), Stage::FirstDrag);
}

// A reload of level 1 (a restart, a lost level) takes the hints up where the player was, and
// the tutorial still runs to its message. The first hint shown again at a later stage would stay
// up for good, with no arrow to the ball.
TEST_F(TutorialTest, AReloadOfLevelOneTakesTheHintsUpWhereThePlayerWas) {
  struct Case {
    const char* reachedBefore;
    int presses;       // after the first hint, each followed by a release
    bool taken;        // the ball carried when the level reloads
    Stage resumed;     // the stage once the reloaded level's hints start
    int handShownFor;  // the hint hand's figure hand, or -1 for no hand
  };
  const Case cases[] = {
      {"first hint", 0, false, Stage::FirstHint, 0},
      {"first drag (finger down)", -1, false, Stage::FirstHint, 0},
      {"second hint", 1, false, Stage::SecondHint, 1},
      {"to the ball", 2, false, Stage::ToTheBall, -1},
      {"to the basket", 2, true, Stage::ToTheBall, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reachedBefore);
    boot();
    seconds(2.5);
    if (c.presses < 0) press();
    for (int i = 0; i < c.presses; ++i) {
      press();
      release();
    }
    if (c.taken) TutorialBall::onTaken.raise();
    GameManager::Instance()->LoadLevel();  // the old level, its helper and points go away
    seconds(0.4);
    const Stage before = m_Handler->stage();
    press();  // the reloaded level's hints have not started: nothing to follow yet
    release();
    EXPECT_EQ(m_Handler->stage(), before);
    takeEvents();
    seconds(3.2);
    EXPECT_EQ(m_Handler->stage(), c.resumed);
    ASSERT_EQ(handShown(), c.handShownFor >= 0);
    if (c.handShownFor >= 0) {
      EXPECT_LT(glm::distance(handPos(), canvasPointOf(handPoint(c.handShownFor)->position())),
                40.0f);
    }
    TutorialArrow* ballArrow = arrow<TutorialArrow>();
    ASSERT_TRUE(ballArrow);
    EXPECT_EQ(ballArrow->arrowTransform()->gameObject()->activeSelf(),
              c.resumed == Stage::ToTheBall);
    // Played on from there, the tutorial reaches its message.
    for (int i = 0; m_Handler->stage() < Stage::ToTheBall && i < 3; ++i) {
      press();
      release();
    }
    EXPECT_EQ(m_Handler->stage(), Stage::ToTheBall);
    EXPECT_FALSE(handShown());
    TutorialBall::onTaken.raise();
    EXPECT_EQ(m_Handler->stage(), Stage::ToTheBasket);
    EXPECT_TRUE(m_Handler->getPointer()->gameObject()->activeSelf());
    Basket::onScored.raise(ePlayerType::Player);
    EXPECT_EQ(m_Handler->stage(), Stage::Message);
    EXPECT_TRUE(logTexts(LogLevel::Error).empty());
    TearDown();
    SetUp();
  }
}

// The message's own end switches the tutorial off even when the level reloads meanwhile.
TEST_F(TutorialTest, AReloadDuringTheMessageStillSwitchesItOff) {
  boot();
  seconds(2.5);
  press();
  release();
  press();
  TutorialBall::onTaken.raise();
  Basket::onScored.raise(ePlayerType::Player);
  ASSERT_EQ(m_Handler->stage(), Stage::Message);
  GameManager::Instance()->LoadLevel();
  seconds(4.0);
  EXPECT_FALSE(on());
  EXPECT_FALSE(handShown());
}

// A newcomer who takes the ball before the second press (the drag hints not yet done) still
// gets the way to the basket and the closing message: the take the second press would wait for
// has already happened, and a score raises the ball's take only after the basket's score.
TEST_F(TutorialTest, ATakeBeforeTheSecondPressLeadsStraightToTheBasketAndTheMessage) {
  struct Case {
    const char* when;
    double wait;  // after the camera's focus
    int presses;  // then presses, and releases of all but the last
  };
  const Case cases[] = {
      {"before the first hint", 1.0, 0},
      {"during the first hint", 2.7, 0},
      {"while the first hand is dragged", 2.7, 1},
      {"during the second hint", 2.7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    boot();
    seconds(c.wait);
    for (int i = 0; i < c.presses; ++i) {
      press();
      if (i + 1 < c.presses || c.presses == 2) release();
    }
    TutorialArrow* ballArrow = arrow<TutorialArrow>();
    BasketPointer* basketArrow = arrow<BasketPointer>();
    ASSERT_TRUE(ballArrow && basketArrow);
    takeEvents();

    TutorialBall::onTaken.raise();
    EXPECT_EQ(m_Handler->stage(), Stage::ToTheBasket);
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(m_Handler->block()->gameObject()->activeSelf());
    TutorialHelper* helper = level()->gameObject()->getComponent<TutorialHelper>();
    EXPECT_EQ(m_Handler->getPointer()->target(), helper->BasketPoint());
    EXPECT_FALSE(ballArrow->gameObject()->activeSelf()) << "no arrow to a ball already in hand";
    EXPECT_TRUE(basketArrow->arrowTransform()->gameObject()->activeSelf());
    EXPECT_TRUE(takeEvents().empty()) << "the drag hints were not done";
    // Neither the end of the drag nor later presses, nor the first hint's countdown, bring the
    // hints back.
    release();
    press();
    release();
    seconds(3);
    EXPECT_EQ(m_Handler->stage(), Stage::ToTheBasket);
    EXPECT_FALSE(handShown());

    Basket::onScored.raise(ePlayerType::Player);
    TutorialBall::onTaken.raise();  // the score's own take
    EXPECT_EQ(m_Handler->stage(), Stage::Message);
    EXPECT_TRUE(m_Handler->hintDisplay()->gameObject()->activeSelf());
    seconds(3.2);
    EXPECT_FALSE(on());
    EXPECT_TRUE(logTexts(LogLevel::Error).empty());
    TearDown();
    SetUp();
  }
}

// The line of words: with the tutorial's hints on level 1, on the first opponent level about the
// race, and nowhere else; from the level's start until its game ends.
TEST_F(TutorialTest, TheHintLineSpeaksOnLevelOneAndTheFirstOpponentLevelOnly) {
  auto line = [] { return engine::World::instance().findObjectOfType<HintLine>(); };
  auto shown = [&]() -> std::string {
    HintLine* l = line();
    if (!l || !l->label()->gameObject()->activeInHierarchy()) return "";
    return l->label()->text();
  };
  // Level 1: silent until the start, then each stage's words.
  boot(1);
  seconds(2.6);
  EXPECT_EQ(shown(), "");
  press();  // closes the start popup; the tutorial's first press too
  release();
  seconds(0.5);
  EXPECT_EQ(m_Handler->stage(), Stage::SecondHint);
  EXPECT_EQ(shown(), "Now the other hand");
  press();
  EXPECT_EQ(shown(), "Touch the ball with a hand to take it");
  TutorialBall::onTaken.raise();
  frames(1);
  EXPECT_EQ(shown(), "The ball hand still grips holds");
  seconds(HintLine::kAlternateSeconds + 0.1);
  EXPECT_EQ(shown(), "Dunk it down into the blue hoop");
  Basket::onScored.raise(ePlayerType::Player);
  frames(1);
  EXPECT_EQ(shown(), "");
  TearDown();
  SetUp();

  // Level 2, the first opponent level: the race, and who holds the ball.
  boot(2);
  seconds(2.0);
  EXPECT_EQ(shown(), "");
  press();
  release();
  seconds(0.5);
  EXPECT_EQ(shown(), "Race the red opponent to the ball");
  level()->GameFinished(ePlayerType::Enemy);
  frames(1);
  EXPECT_EQ(shown(), "");
  TearDown();
  SetUp();

  // A later level says nothing.
  boot(3);
  seconds(2.0);
  press();
  release();
  seconds(1.0);
  EXPECT_EQ(shown(), "");
}

// Every line stays one line in its label on the narrowest canvas (540 units across).
TEST_F(TutorialTest, EveryHintLineFitsItsLabelOnOneLine) {
  engine::Display::setScreenSize(540, 960);
  boot(1);
  HintLine* line = engine::World::instance().findObjectOfType<HintLine>();
  ASSERT_TRUE(line && line->label());
  const float room =
      line->label()->gameObject()->getComponent<engine::RectTransform>()->rect().size.x;
  const float font = line->label()->fontSize();
  std::vector<const char*> lines;
  for (const char* stage :
       {"Waiting", "FirstHint", "FirstDrag", "SecondHint", "ToTheBall", "ToTheBasket", "Message"})
    for (bool second : {false, true})
      if (const char* l = HintLine::tutorialLine(stage, second)) lines.push_back(l);
  for (bool player : {false, true})
    for (bool enemy : {false, true})
      for (bool second : {false, true})
        if (const char* l = HintLine::raceLine(player, enemy, second)) lines.push_back(l);
  ASSERT_GT(lines.size(), 6u);
  for (const char* l : lines) EXPECT_LE(engine::text_metrics::lineWidth(l, font), room) << l;
}

// Level templates of the test's own under the game's scene.
class TutorialContentTest : public TutorialTest {
 protected:
  // The game's content, with level 1 of the catalogue replaced by `level`.
  void bootWith(const nlohmann::json& level) {
    namespace fs = std::filesystem;
    const fs::path real = GRIPDUNK_CONTENT_DIR;
    for (const char* dir : {"figures", "levels", "sounds", "sprites", "hud"})
      fs::create_directory_symlink(real / dir, m_ContentDir / dir);
    fs::copy_file(real / "config.json", m_ContentDir / "config.json");
    fs::create_symlink(real / "collectable_animation_data.json",
                       m_ContentDir / "collectable_animation_data.json");
    content("test/level.json", level.dump());
    std::string scene = gametest::slurp(real / "scene.json");
    const std::string first = "\"@levels/level_1.json\"";
    scene.replace(scene.find(first), first.size(), "\"@test/level.json\"");
    content("scene.json", scene);
    engine::Prefs::setInt("LevelSaving", 1);
    game::BootOptions options;
    options.contentDir = m_ContentDir.string();
    ASSERT_TRUE(game::boot(options));
    m_Handler = engine::World::instance().findObjectsOfType<TutorialHandler>(true).front();
    seconds(0.6);
  }
  static nlohmann::json levelWith(nlohmann::json rootComponents, nlohmann::json player) {
    return {
        {"name", "Level_T"},
        {"components", rootComponents},
        {"children",
         {player,
          {{"name", "Points"},
           {"children",
            {{{"name", "A"}, {"position", {-1, 10, 0}}},
             {{"name", "B"}, {"position", {1, 10, 0}}}}}},
          {{"template", "figures/tutorial_ball.json"}, {"name", "Ball"}, {"position", {-2, 10, 0}}},
          {{"name", "EnemyHelper"}, {"components", {{{"type", "EnemyLevelHelper"}}}}}}}};
  }
  static nlohmann::json goal() {
    return {{"type", "LevelMainGoal"}, {"m_GameType", 1}, {"NeededScoreAmount", 1}};
  }
  static nlohmann::json helper() {
    return {{"type", "TutorialHelper"},
            {"FirstMovingPoint", "Points/A"},
            {"SecondMovingPoint", "Points/B"},
            {"BasketPoint", "Points/B"}};
  }
};

TEST_F(TutorialContentTest, AFirstLevelWithoutAHelperSwitchesTheTutorialOffWithAWarning) {
  bootWith(levelWith(
      {{{"type", "Level"}}, goal()},
      {{"template", "figures/player.json"}, {"name", "Player"}, {"position", {0, 1.4, 0}}}));
  EXPECT_TRUE(on());
  seconds(2.5);
  EXPECT_FALSE(on());
  EXPECT_TRUE(
      logged(LogLevel::Warning,
             "TutorialHandler: level Level_T has no TutorialHelper; the tutorial switches off"));
}

TEST_F(TutorialContentTest, AHandTheFigureLacksHidesTheHint) {
  // A figure with its left hand only.
  const nlohmann::json player = nlohmann::json::parse(R"({"name": "Player", "position": [0, 9, 0],
    "components": [{"type": "Rigidbody", "mass": 7, "isKinematic": true, "useGravity": false},
                   {"type": "SphereCollider", "radius": 0.3}, {"type": "PlayerMainBodyPart"}],
    "children": [{"name": "Hand.L", "layer": 8, "position": [-1, 0, 0],
      "components": [{"type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": false},
                     {"type": "SphereCollider", "radius": 0.15}, {"type": "PlayerStickablePart"}],
      "children": [{"name": "HandPoint"}]}]})");
  bootWith(levelWith({{{"type", "Level"}}, goal(), helper()}, player));
  seconds(2.5);
  ASSERT_EQ(m_Handler->stage(), Stage::FirstHint);
  EXPECT_TRUE(handShown());
  press();
  release();
  EXPECT_EQ(m_Handler->stage(), Stage::SecondHint);
  EXPECT_FALSE(handShown());
  seconds(3);
  EXPECT_FALSE(handShown());
  press();
  EXPECT_EQ(m_Handler->stage(), Stage::ToTheBall);
}

}  // namespace
