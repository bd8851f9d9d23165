/*
 * Checks how the canvas, the panel for the safe area and the on-screen joystick adapt to the
 * screen's size, shape and density. The fixture sets the screen, writes a configuration and loads
 * one small scene, whose components fit themselves during loading; later changes to the display or
 * scaler are picked up by the next frame. The static helpers weightingFor, anchorsFor and
 * ringScale are also called directly with degenerate sizes, where they must keep the given values
 * or return no result. Display settings start over with restartEngine(), so they are set after it
 * and before the scene loads.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "game/core/game_config.h"
#include "game/input/input_handler.h"
#include "game/input/input_manager.h"
#include "game/input/joystick_ui.h"
#include "game/input/main_canvas.h"
#include "game/input/safe_area.h"
#include "game/input/tablet_scaler.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

using engine::LogLevel;

// A canvas like the game's: scaler at 0.5, the adaptation components, a safe panel with authored
// anchors, and a joystick whose visuals the configuration may switch on.
const char* kScene = R"({"objects": [
  {"name": "InputManager", "components": [{"type": "InputManager"}]},
  {"name": "MainCanvas", "components": [
     {"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "CanvasScaler", "m_UiScaleMode": 1, "m_ReferenceResolution": [540, 960], "m_MatchWidthOrHeight": 0.5},
     {"type": "MainCanvas"}, {"type": "TabletScaler"}],
   "children": [
     {"name": "InputReceiver", "components": [
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1]},
        {"type": "Image", "m_Color": [0, 0, 0, 0]}, {"type": "InputHandler"}]},
     {"name": "SafeArea", "components": [
        {"type": "RectTransform", "m_AnchorMin": [0.1, 0.2], "m_AnchorMax": [0.9, 0.8]}, {"type": "SafeArea"}]},
     {"name": "Joystick", "components": [
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1]}, {"type": "JoystickUI"}],
      "children": [{"name": "Outline", "active": false, "components": [
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0]}, {"type": "Image"}],
        "children": [{"name": "Handle", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}
   ]}
]})";

// Lookups here go through the loaded scene, so boot() must run before scaler(), rect() or
// joystick() is called.
class ScreenAdaptationTest : public gametest::GameTest {
 protected:
  // The screen size and configuration come before the scene because its components read them while
  // loading; tests check the outcome without running a frame. The joystickShown flag sets
  // IsUseJoystick, while IsShowVisuals stays true either way.
  void boot(int w, int h, bool joystickShown = false) {
    engine::Display::setScreenSize(w, h);
    content(
        "config.json",
        std::string(R"({"type": "GameConfig", "Input": {"IsUseJoystick": )") +
            (joystickShown ? "true" : "false") +
            R"(, "Joystick": {"IsShowVisuals": true, "Radius": 0.5, "HandleRadiusMultiplier": 0.25}}})");
    engine::Content::setRoot(m_ContentDir.string());
    engine::Content::loadDataAsset("config.json");
    loadScene(kScene);
  }
  engine::CanvasScaler& scaler() { return *MainCanvas::Instance()->Scaler(); }
  // The name must belong to an object of the scene that has a RectTransform, since both lookups
  // are dereferenced directly.
  engine::RectTransform& rect(const char* name) {
    return *engine::World::instance().findObject(name)->getComponent<engine::RectTransform>();
  }
  JoystickUI& joystick() {
    // Passing true includes inactive objects; the joystick may have switched itself off by the
    // time a test asks for it.
    return *engine::World::instance().findObjectsOfType<JoystickUI>(true).front();
  }
};

TEST_F(ScreenAdaptationTest, TheMainCanvasPublishesItsCanvasAndScaler) {
  boot(540, 960);
  MainCanvas* main = MainCanvas::Instance();
  ASSERT_NE(main->Canvas(), nullptr);
  EXPECT_EQ(main->Canvas()->gameObject()->name(), "MainCanvas");
  EXPECT_EQ(main->Scaler()->gameObject(), main->gameObject());
}

TEST_F(ScreenAdaptationTest, TheTabletScalerMatchesHeightOnSquarerScreens) {
  struct Case {
    int w, h;
    float weighting;
  };
  // Sides are reduced by their common divisor and then compared. 1536 x 2048 shares 512 and
  // becomes 3:4, a difference of 1, so height is matched (1.0). 768 x 1280 becomes 3:5, a
  // difference of 2, and keeps the scene's 0.5. 720 x 1440 becomes 1:2, where the difference alone
  // would suggest a tablet, so the height-to-width ratio has to rule it out.
  const Case cases[] = {
      {1536, 2048, 1.0f},  // 4:3, difference 1
      {768, 1280, 0.5f},   // 5:3, difference 2
      {1080, 1920, 0.5f},  // 16:9: the scene's value
      {720, 1440, 0.5f},   // 2:1: difference 1, but twice as high
      {1920, 1080, 1.0f},  // landscape
      {1000, 1000, 1.0f},  // square
      {1080, 2340, 0.5f},  // 9:19.5
      {800, 1280, 0.5f},   // 5:8
      {1200, 1500, 1.0f},  // 4:5
      {640, 960, 1.0f},    // 2:3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // Each round needs a new scene, since the weighting is chosen at load and the previous round
    // has already overwritten the authored 0.5.
    restartEngine();
    boot(c.w, c.h);
    EXPECT_FLOAT_EQ(scaler().matchWidthOrHeight(), c.weighting);
  }
  EXPECT_EQ(TabletScaler::GCD(2048, 1536), 512);
  // With one side zero the divisor is the other side, so the result is zero only when both are.
  EXPECT_EQ(TabletScaler::GCD(7, 0), 7);
  EXPECT_EQ(TabletScaler::GCD(0, 9), 9);
}

TEST_F(ScreenAdaptationTest, AScreenWithoutASideKeepsTheScenesWeightingWithAWarning) {
  // The ratio divides by the width and by the common divisor: neither may be zero.
  for (auto [w, h] : {std::pair{0, 960}, std::pair{540, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    m_Logs.clear();
    // 0.25 differs from both the scene's 0.5 and the tablet value 1.0, so getting it back proves
    // that the passed weighting was kept.
    EXPECT_FLOAT_EQ(TabletScaler::weightingFor(w, h, 0.25f), 0.25f);
    EXPECT_EQ(logTexts(LogLevel::Warning).size(), 1u);
  }
}

TEST_F(ScreenAdaptationTest, TheSafePanelTakesTheSafeAreaAsAnchors) {
  boot(540, 960);
  // With no safe area set the whole screen counts, and the authored anchors (0.1, 0.2) to (0.9,
  // 0.8) are replaced.
  EXPECT_EQ(rect("SafeArea").anchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(rect("SafeArea").anchorMax(), glm::vec2(1, 1));
  restartEngine();
  // The area is x, y, width, height in pixels. Minimum: 54 / 540 = 0.1 and 48 / 960 = 0.05.
  // Maximum: (54 + 432) / 540 = 0.9 and (48 + 816) / 960 = 0.9.
  engine::Display::setSafeArea({54, 48, 432, 816});
  boot(540, 960);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMin().x, 0.1f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMin().y, 0.05f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().x, 0.9f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().y, 0.9f);
}

// A resized window or a turned device: the panel is fitted again, its notch margins kept.
TEST_F(ScreenAdaptationTest, TheSafePanelFollowsAResizedScreen) {
  engine::Display::setSafeArea(
      {54, 48, 432, 816});  // margins: 54 left and right, 48 bottom, 96 top
  boot(540, 960);
  // Margins stay fixed in pixels, so doubling the width halves their share: 54 / 1080 = 0.05 on
  // the left and 1 - 0.05 = 0.95 on the right. The height is unchanged, and so are the vertical
  // anchors.
  engine::Display::setScreenSize(1080, 960);
  frames(1);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().x, 0.95f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMin().y, 0.05f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().y, 0.9f);
  engine::Display::clearSafeArea();
  frames(1);
  EXPECT_EQ(rect("SafeArea").anchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(rect("SafeArea").anchorMax(), glm::vec2(1, 1));
}

// A phone turned round: the screen and its safe area change while the game runs, and the panel
// follows them (the notch now on the left).
TEST_F(ScreenAdaptationTest, TheSafePanelFollowsAScreenThatTurnsRound) {
  engine::Display::setSafeArea({0, 0, 540, 912});
  boot(540, 960);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().y, 0.95f);
  engine::Display::setScreenSize(960, 540);
  // Set after the new size, because a resize carries the old margins along and this area has to
  // replace them. 48 / 960 = 0.05 on the left, and (48 + 912) / 960 = 1 on the right.
  engine::Display::setSafeArea({48, 0, 912, 540});
  frames(1);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().x, 1.0f);
  EXPECT_FLOAT_EQ(rect("SafeArea").anchorMax().y, 1.0f);
  engine::Display::clearSafeArea();
  frames(1);
  EXPECT_EQ(rect("SafeArea").anchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(rect("SafeArea").anchorMax(), glm::vec2(1, 1));
}

TEST_F(ScreenAdaptationTest, ASafeAreaOnAZeroSizedScreenKeepsTheAuthoredAnchors) {
  for (glm::vec2 screen : {glm::vec2(0, 960), glm::vec2(540, 0), glm::vec2(0, 0)}) {
    glm::vec2 lo(0.1f, 0.2f), hi(0.9f, 0.8f);
    m_Logs.clear();
    // The anchors are passed in and changed in place. On a side of zero the division has no
    // result, so the call returns false, leaves both untouched and warns once.
    EXPECT_FALSE(SafeArea::anchorsFor({0, 0, 0, 0}, screen, lo, hi));
    EXPECT_EQ(lo, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(hi, glm::vec2(0.9f, 0.8f));
    EXPECT_EQ(logTexts(LogLevel::Warning).size(), 1u);
  }
}

TEST_F(ScreenAdaptationTest, WithoutVisualsTheJoystickSwitchesItselfOffButTheModelStillRuns) {
  boot(540, 960, false);
  EXPECT_FALSE(joystick().gameObject()->activeSelf());
  // The press goes to the static event, not to the hidden object, so it still arrives; the outline
  // must stay off through the frames that follow.
  InputHandler::onPointerDown.raise({100, 100});
  frames(2);
  EXPECT_FALSE(joystick().outline()->gameObject()->activeSelf());
}

TEST_F(ScreenAdaptationTest, TheJoystickRingShowsWhilePressedAtAFixedPhysicalSize) {
  boot(540, 960, true);
  ASSERT_TRUE(joystick().gameObject()->activeSelf());
  engine::RectTransform& ring =
      *joystick().outline()->gameObject()->getComponent<engine::RectTransform>();
  engine::RectTransform& knob =
      *joystick().handle()->gameObject()->getComponent<engine::RectTransform>();
  // Ring: the weighted reference side (540 + 420 x 0.5); knob a quarter of it.
  EXPECT_EQ(ring.rect().size, glm::vec2(750, 750));
  // 750 x the HandleRadiusMultiplier of 0.25 = 187.5.
  EXPECT_EQ(knob.rect().size, glm::vec2(187.5f, 187.5f));
  EXPECT_FALSE(ring.gameObject()->activeSelf());
  // The pointer is moved and a frame run first, so the input state already holds this position
  // when the press is raised.
  engine::Input::sink().pointerMove({200, 300});
  frames(1);
  InputHandler::onPointerDown.raise({200, 300});
  frames(1);
  EXPECT_TRUE(ring.gameObject()->activeSelf());
  // 540 x 960 at 160 dpi: 3.375 x 6 inches, weighted 4.6875; 2 x 0.5 inch across.
  EXPECT_NEAR(ring.transform().localScale().x, 1.0f / 4.6875f, 1e-5f);
  // The joystick's position is in screen pixels, while the anchored position is in canvas units,
  // hence the division by the scale factor.
  EXPECT_EQ(ring.anchoredPosition(), InputManager::Instance()->JoystickPosition() /
                                         MainCanvas::Instance()->Canvas()->scaleFactor());
  // The weighting changes at run time: sizes follow on the next frame.
  scaler().setMatchWidthOrHeight(1.0f);
  frames(1);
  // Matching height fully gives 540 + 420 x 1 = 960.
  EXPECT_EQ(ring.rect().size, glm::vec2(960, 960));
  InputHandler::onPointerUp.raise({200, 300});
  // Hiding happens in the release event itself; no frame runs in between.
  EXPECT_FALSE(ring.gameObject()->activeSelf());
}

// The scale is the ring's diameter in inches over the weighted screen side: 2 x 0.5 / (3.375 +
// 2.625 x 0.5) = 1 / 4.6875. A weighting of 7 counts as 1 and picks the 6 inch height. When the
// weighted side comes to zero, as for a width of 0 at weighting 0, the result is empty instead of
// a division by zero.
TEST(JoystickRingScale, AScreenOfNoInchesGivesNoScale) {
  EXPECT_FLOAT_EQ(*JoystickUI::ringScale({3.375f, 6.0f}, 0.5f, 0.5f), 1.0f / 4.6875f);
  EXPECT_FLOAT_EQ(*JoystickUI::ringScale({3.375f, 6.0f}, 7.0f, 0.5f),
                  1.0f / 6.0f);  // weighting clamped
  EXPECT_FALSE(JoystickUI::ringScale({0.0f, 0.0f}, 0.5f, 0.5f));
  EXPECT_FALSE(JoystickUI::ringScale({0.0f, 6.0f}, 0.0f, 0.5f));
}

}  // namespace
