/*
 * Checks how pointer and touch input becomes drags, joystick values and pinch zoom, and how the
 * screen is measured in inches. Presses and moves are raised on InputHandler's static events,
 * while the pinch test feeds touches to the input sink; a world frame then lets InputManager turn
 * pixel distances into inches through the display's DPI. Results come back through InputManager's
 * static events, which the fixture collects into vectors, and through its getters. Tests set the
 * DPI and configuration before creating the manager, and read drag values after a physics step has
 * run.
 */
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/input/input_handler.h"
#include "game/input/input_manager.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using V2 = std::vector<glm::vec2>;

// Reports a density of zero, which cannot serve as a divisor, to force the fallback DPI.
class ZeroDensity final : public engine::DisplayMetricsBridge {
 public:
  float displayDensity() override { return 0.0f; }
};

class InputManagerTest : public gametest::GameTest {
 protected:
  // The listeners capture this fixture but sit on static events that outlive it, so they are
  // removed before the base class drops the engine.
  void TearDown() override {
    for (auto t : m_Tokens) t();
    GameTest::TearDown();
  }

  // The configuration, with the given input settings over the defaults.
  void config(const std::string& input = "{}") {
    content("config.json", R"({"type": "GameConfig", "Input": )" + input + "}");
    // Without clearing the cache, a config.json read earlier could be served again in place of the
    // text just written.
    engine::Content::clearCache();
    engine::Content::setRoot(m_ContentDir.string());
    engine::Content::loadDataAsset("config.json");
  }
  // Created on first use and then kept. The pointer does not survive restartEngine(), so tests
  // that restart create their own manager each round.
  InputManager& manager() {
    if (!m_Manager)
      m_Manager = engine::GameObject::create("InputManager")->addComponent<InputManager>();
    return *m_Manager;
  }
  void listen() {
    auto d = InputManager::OnDrag.add([this](glm::vec2 v) { m_Drags.push_back(v); });
    auto dd = InputManager::OnDragDelta.add([this](glm::vec2 v) { m_Deltas.push_back(v); });
    auto down = InputManager::OnInputDown.add([this](glm::vec2 v) { m_Downs.push_back(v); });
    auto up = InputManager::OnInputUp.add([this](glm::vec2 v) { m_Ups.push_back(v); });
    // The ids are copied into the closure because the locals are gone by the time TearDown runs
    // it.
    m_Tokens.push_back([=] {
      InputManager::OnDrag.remove(d);
      InputManager::OnDragDelta.remove(dd);
      InputManager::OnInputDown.remove(down);
      InputManager::OnInputUp.remove(up);
    });
  }
  // The held pointer moves to px, as the receiver reports it.
  void pointerAt(glm::vec2 px) { InputHandler::onPointerDrag.raise(px); }
  // The position is raised before the press itself, so the pointer already stands at px when the
  // press arrives. release() keeps the same order.
  void press(glm::vec2 px) {
    pointerAt(px);
    InputHandler::onPointerDown.raise(px);
  }
  void release(glm::vec2 px) {
    pointerAt(px);
    InputHandler::onPointerUp.raise(px);
  }
  // One frame holding exactly `steps` physics steps.
  void physicsSteps(int steps) {
    // A physics step is 0.02 s, so two steps make one frame of 0.04 s.
    engine::World::instance().frame(0.02f * static_cast<float>(steps));
  }

  V2 m_Drags, m_Deltas, m_Downs, m_Ups;

 private:
  InputManager* m_Manager = nullptr;
  std::vector<std::function<void()>> m_Tokens;
};

TEST_F(InputManagerTest, APressAndReleaseWithoutMotionRaiseNoDrag) {
  config();
  manager();
  listen();
  press({100, 200});
  physicsSteps(2);
  release({100, 200});
  physicsSteps(1);
  // Press and release events carry raw pixels, unlike drags, which are in inches.
  EXPECT_EQ(m_Downs, V2{glm::vec2(100, 200)});
  EXPECT_EQ(m_Ups, V2{glm::vec2(100, 200)});
  EXPECT_TRUE(m_Drags.empty());
  EXPECT_TRUE(m_Deltas.empty());
  EXPECT_FALSE(manager().IsInputDown());
}

TEST_F(InputManagerTest, DragsAreInchesSinceThePressAndSinceTheLastStep) {
  engine::Display::setDpi(200);
  config(R"({"DragSensitivity": [1, 2]})");
  manager();
  listen();
  press({100, 100});
  // (300 - 100) px / 200 dpi = 1 inch, times the horizontal sensitivity of 1.
  pointerAt({300, 100});  // one inch right
  physicsSteps(2);        // two steps in one frame: the same drag twice, one delta
  EXPECT_EQ(m_Drags, (V2{{1, 0}, {1, 0}}));
  // The second step finds the pointer where the first left it, and a zero delta raises no event.
  EXPECT_EQ(m_Deltas, V2{glm::vec2(1, 0)});
  pointerAt({100, 200});  // back over the press point, half an inch up
  physicsSteps(1);
  // 100 px / 200 dpi = 0.5 inch, times the vertical sensitivity of 2, gives 1.
  EXPECT_EQ(m_Drags.back(), glm::vec2(0, 1));  // the vertical axis counts double
  pointerAt({100, 100});
  m_Drags.clear();
  m_Deltas.clear();
  physicsSteps(1);
  EXPECT_TRUE(m_Drags.empty());               // back at the press point: no drag
  EXPECT_EQ(m_Deltas, V2{glm::vec2(0, -1)});  // but the step that moved back has a delta
  EXPECT_EQ(manager().Drag(), glm::vec2(0));
  release({100, 100});
  EXPECT_EQ(manager().Drag(), glm::vec2(0));
  EXPECT_EQ(manager().DeltaDrag(), glm::vec2(0));
  // Zero until the first step of the next press.
  press({100, 100});
  pointerAt({500, 100});
  // The getter is refreshed by physics steps, not by pointer events: the 400 px move reads as zero
  // until the step below, then as 400 / 200 = 2 inches.
  EXPECT_EQ(manager().Drag(), glm::vec2(0));
  physicsSteps(1);
  EXPECT_EQ(manager().Drag(), glm::vec2(2, 0));
}

TEST_F(InputManagerTest, AnInchIsAnInchOnEveryScreen) {
  for (float dpi : {160.0f, 480.0f}) {
    restartEngine();
    engine::Display::setDpi(dpi);
    config();
    InputManager* m = engine::GameObject::create("InputManager")->addComponent<InputManager>();
    press({50, 50});
    // Moving by as many pixels as the DPI is one inch by definition: at 160 dpi from x = 50 to
    // 210, at 480 dpi from 50 to 530.
    pointerAt({50 + dpi, 50});
    physicsSteps(1);
    EXPECT_NEAR(m->Drag().x, 1, 1e-6) << dpi;
    EXPECT_EQ(m->Drag().y, 0);
  }
}

TEST_F(InputManagerTest, ALevelStartWhileHeldClearsValuesButKeepsThePress) {
  config(R"({"IsUseJoystick": true, "Joystick": {"Radius": 0.5}})");
  manager();
  press({100, 100});
  pointerAt({180, 100});
  physicsSteps(1);
  EXPECT_NE(manager().JoystickDirection(), glm::vec2(0));
  // Raised between steps, so the zeros checked below come from the level start itself and not from
  // a later physics step.
  GameManager::onLevelStarted.raise();
  EXPECT_TRUE(manager().IsInputDown());
  EXPECT_EQ(manager().Drag(), glm::vec2(0));
  EXPECT_EQ(manager().JoystickDirection(), glm::vec2(0));
  EXPECT_EQ(manager().JoystickPosition(), glm::vec2(0));
  EXPECT_EQ(manager().JoystickHandleLocalPosition(), glm::vec2(0));
  physicsSteps(1);
  // 80 px at the default 160 dpi is 0.5 inch. Had the level start moved the origin to the held
  // pointer, this would be zero.
  EXPECT_EQ(manager().Drag(), glm::vec2(0.5f, 0));  // still measured from the first press
}

TEST_F(InputManagerTest, EveryPressCountsWhicheverFingerAndEitherReleaseEndsIt) {
  config();
  manager();
  listen();
  press({100, 100});
  pointerAt({260, 100});
  press({260, 100});  // a second finger: the drag starts over from here
  physicsSteps(1);
  EXPECT_TRUE(m_Drags.empty());
  // One release ends the hold although two presses came in: fingers are not counted.
  release({260, 100});
  EXPECT_FALSE(manager().IsInputDown());
  EXPECT_EQ(m_Downs.size(), 2u);
}

TEST_F(InputManagerTest, ScreenDataMeasuresTheScreenInInchesAndFallsBackTo320) {
  engine::Display::setScreenSize(1080, 1920);
  engine::Display::setDpi(480);
  ScreenData data;
  // 1080 / 480 = 2.25 and 1920 / 480 = 4 inches; times 2.54 that is 5.715 and 10.16 cm. This call
  // leaves the log empty.
  data.CalculateData(false);
  EXPECT_FLOAT_EQ(data.FinalDPI, 480);
  EXPECT_EQ(data.ScreenSizeInch(), glm::vec2(2.25f, 4));
  EXPECT_FLOAT_EQ(data.screenSizeCm().x, 5.715f);
  EXPECT_FLOAT_EQ(data.screenSizeCm().y, 10.16f);
  EXPECT_FLOAT_EQ(data.ScreenDiagonalSizeInches(), std::sqrt(2.25f * 2.25f + 16));
  EXPECT_TRUE(m_Logs.empty());

  // The bridge's zero takes the place of the 480 set above, so the size is worked out at 320: 1080
  // / 320 = 3.375 and 1920 / 320 = 6 inches. The report goes out at error level, and its line
  // order is part of the check.
  engine::Display::setMetricsBridge(std::make_unique<ZeroDensity>());
  data.CalculateData(true);
  EXPECT_FLOAT_EQ(data.FinalDPI, 320);
  EXPECT_EQ(data.ScreenSizeInch(), glm::vec2(3.375f, 6));
  EXPECT_EQ(logTexts(engine::LogLevel::Error),
            (std::vector<std::string>{"Original Resolution - (1080.00, 1920.00)",
                                      "Original DPI - 0", "DPI - 320", "Size Inches - (3.38, 6.00)",
                                      "Size Cm - (8.57, 15.24)", "Scaling Vector - (1.00, 1.00)",
                                      "Scaling - 1"}));
}

TEST_F(InputManagerTest, ThePinchFollowsTheFirstTwoFingersAndRestartsWhenTheyChange) {
  engine::Display::setDpi(100);
  config(R"({"CalculateMultiTouch": true})");
  manager();
  std::vector<float> zooms, zoomDeltas;
  auto z = InputManager::OnTouchZoom.add([&](float v) { zooms.push_back(v); });
  auto zd = InputManager::OnTouchZoomDelta.add([&](float v) { zoomDeltas.push_back(v); });
  using P = engine::TouchPhase;
  // Touches enter through the engine's input sink, keyed by finger id, and take effect in the next
  // frame.
  auto finger = [](int id, P phase, glm::vec2 px) { engine::Input::sink().touch(id, phase, px); };
  finger(0, P::Began, {100, 100});
  finger(1, P::Began, {300, 100});  // 2 inches apart
  frames(1);
  finger(1, P::Moved, {350, 100});
  frames(1);
  finger(1, P::Moved, {400, 100});  // 3 inches
  frames(1);
  EXPECT_FLOAT_EQ(manager().TouchZoom(), 1);
  // The first frame with two fingers only sets the starting distance. The moves to 2.5 and 3
  // inches then raise a delta of 0.5 each.
  ASSERT_EQ(zoomDeltas.size(), 2u);
  EXPECT_FLOAT_EQ(zoomDeltas[0] + zoomDeltas[1], 1);
  EXPECT_FLOAT_EQ(zooms.back(), 1);
  frames(1);  // no change: no event, the zoom stays
  EXPECT_EQ(zoomDeltas.size(), 2u);
  EXPECT_FLOAT_EQ(manager().TouchZoom(), 1);
  finger(1, P::Ended, {400, 100});  // a finger lifts
  frames(1);
  // Losing a finger zeroes both values silently: the event count stays at two.
  EXPECT_FLOAT_EQ(manager().TouchZoom(), 0);
  EXPECT_FLOAT_EQ(manager().TouchZoomDelta(), 0);
  EXPECT_EQ(zoomDeltas.size(), 2u);
  finger(1, P::Began, {300, 100});  // two fingers again: a new pinch
  frames(1);
  finger(1, P::Moved, {350, 100});
  frames(1);
  // Measured from the new start: 250 px - 200 px = 50 px, or 0.5 inch at 100 dpi. Nothing carries
  // over from the first pinch.
  EXPECT_FLOAT_EQ(manager().TouchZoom(), 0.5f);
  EXPECT_EQ(zoomDeltas.size(), 3u);
  finger(2, P::Began, {500, 100});  // a third finger restarts it
  frames(1);
  EXPECT_FLOAT_EQ(manager().TouchZoom(), 0);
  EXPECT_FLOAT_EQ(manager().TouchZoomDelta(), 0);
  EXPECT_EQ(zoomDeltas.size(), 3u);
  // These callbacks write to locals of this test, so they must be gone before it returns.
  InputManager::OnTouchZoom.remove(z);
  InputManager::OnTouchZoomDelta.remove(zd);
}

TEST_F(InputManagerTest, TheJoystickStaysOnTheRimInBothModes) {
  for (bool isStatic : {true, false}) {
    SCOPED_TRACE(isStatic);
    restartEngine();
    engine::Display::setDpi(100);
    config(std::string(R"({"IsUseJoystick": true, "Joystick": {"Radius": 1, "IsStatic": )") +
           (isStatic ? "true" : "false") + "}}");
    InputManager* m = engine::GameObject::create("InputManager")->addComponent<InputManager>();
    press({200, 200});
    EXPECT_EQ(m->JoystickPosition(), glm::vec2(200, 200));
    // At 100 dpi the radius of 1 inch is 100 px, so a pointer 400 px away lies beyond the rim and
    // the direction is cut to length 1. A static joystick keeps its centre at 200, while a moving
    // one is pulled along to 600 - 100 = 500.
    pointerAt({600, 200});  // two radii to the right
    physicsSteps(1);
    EXPECT_FLOAT_EQ(glm::length(m->JoystickDirection()), 1);
    EXPECT_EQ(m->JoystickHandleLocalPosition(), m->JoystickDirection());
    if (isStatic)
      EXPECT_EQ(m->JoystickPosition(), glm::vec2(200, 200));
    else
      EXPECT_EQ(m->JoystickPosition(), glm::vec2(500, 200));  // one radius behind the pointer
  }
}

// With no earlier direction there is nothing to offset the centre by, so it must land exactly on
// the press point.
TEST_F(InputManagerTest, AResetDirectionPressWithNoDirectionCentresUnderThePress) {
  config(R"({"IsUseJoystick": true, "Joystick": {"Radius": 1, "IsResetDirection": true}})");
  manager();
  press({300, 400});
  EXPECT_EQ(manager().JoystickPosition(), glm::vec2(300, 400));
  EXPECT_EQ(manager().JoystickDirection(), glm::vec2(0));
}

}  // namespace
